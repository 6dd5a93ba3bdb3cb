#include "app/options.h"

#include "app/parse_number.h"

namespace {
// "--name=value" or "--name value"; false when the value is missing.
bool TakeValue(const std::vector<std::string>& argv, size_t& i, const std::string& name, std::string& value,
               bool& matched) {
  const std::string& arg = argv[i];
  matched = arg == name || arg.rfind(name + "=", 0) == 0;
  if (!matched) return true;
  if (arg.size() > name.size()) {
    value = arg.substr(name.size() + 1);
  } else if (i + 1 < argv.size()) {
    value = argv[++i];
  } else {
    return false;
  }
  return !value.empty();
}

// Applies the common option at argv[i]; false with `error` when it is one but malformed.
bool TakeCommon(const std::vector<std::string>& argv, size_t& i, CommandLine& line, bool& matched,
                std::string& error) {
  CommonOptions& o = line.options;
  std::string value;
  for (const char* name : {"--data-dir", "--config", "--seed", "--log-level"}) {
    if (!TakeValue(argv, i, name, value, matched)) {
      error = std::string(name) + " needs a value";
      return false;
    }
    if (!matched) continue;
    const std::string option = name;
    if (option == "--data-dir") o.dataDir = value;
    if (option == "--config") o.configPath = value;
    if (option == "--seed") {
      uint64_t seed = 0;
      if (!ParseNumber(value, seed)) {
        error = "--seed takes a whole number from 0 to 18446744073709551615, not \"" + value + "\"";
        return false;
      }
      o.seed = seed;
    }
    if (option == "--log-level") o.logLevelGiven = true;
    if (option == "--log-level" && !Log::ParseLevel(value, o.logLevel)) {
      error = "--log-level takes error, warning, info or debug, not \"" + value + "\"";
      return false;
    }
    return true;
  }
  const std::string& arg = argv[i];
  matched = arg == "--help" || arg == "-h" || arg == "--version";
  if (arg == "--version") line.version = true;
  else if (matched) line.help = true;
  return true;
}
}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& argv, std::string& error) {
  CommandLine line;
  bool haveCommand = false;
  for (size_t i = 1; i < argv.size(); ++i) {
    if (argv[i] == "--") {
      line.args.insert(line.args.end(), argv.begin() + static_cast<std::ptrdiff_t>(i) + 1, argv.end());
      break;
    }
    bool matched = false;
    if (!TakeCommon(argv, i, line, matched, error)) return std::nullopt;
    if (matched) continue;
    if (haveCommand) {
      line.args.push_back(argv[i]);
    } else if (argv[i].rfind('-', 0) == 0) {
      error = "unknown option " + argv[i];
      return std::nullopt;
    } else {
      line.command = argv[i];
      haveCommand = true;
    }
  }
  return line;
}

const char* UsageText() {
  return R"(usage: crumble [COMMAND] [OPTIONS]

commands:
  play                     play in a window (the default)
  simulate                 headless matches: --level N --matches K --seed S
                           --player controller|drag --pilot autopilot|idle
                           --frames-per-second F --max-seconds T --json
  screenshot               render one view to PNG: --view menu|match|end --out F --size WxH
  prefs list               every stored setting: KEY TYPE VALUE
  prefs get KEY            one setting (its default when never written)
  prefs set KEY int|float|string VALUE
  prefs reset              remove every stored setting
  run SCRIPT               headless scripted session

options:
  --data-dir DIR           save data and crumble.log (default $XDG_DATA_HOME/crumble,
                           else ~/.local/share/crumble)
  --config FILE            per-deployment settings, `name = value` lines (TOML);
                           CRUMBLE_<NAME> environment variables override them
  --seed S                 seed the game's random numbers
  --log-level L            error, warning, info (default) or debug
  --help, --version
  --                       pass everything after it to the command as it stands
)";
}
