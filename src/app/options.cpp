/*
 * Splits the command line into shared options, a command word and that command's own arguments.
 * ParseCommandLine offers each word to the shared flag table first, which writes straight into the
 * CommandLine being built, and then sorts what is left by whether a command has been seen.
 * UsageText builds the same table only for its help text, so parsing and help cannot drift apart.
 */
#include "app/options.h"

#include "app/flags.h"

namespace {
// The common options, bound to `line` (the log level through `level`, so a command can tell
// whether it was given).
FlagTable CommonFlags(CommandLine& line, std::optional<LogLevel>& level, const std::string& synopsis = "") {
  CommonOptions& o = line.options;
  return FlagTable(synopsis,
                   {
                       Flag::Text("--data-dir", "DIR",
                                  "save data and crumble.log (default $XDG_DATA_HOME/crumble/save,\n"
                                  "else ~/.local/share/crumble/save)",
                                  o.dataDir),
                       Flag::Text("--config", "FILE",
                                  "per-deployment settings, `name = value` lines (TOML);\n"
                                  "CRUMBLE_<NAME> environment variables override them",
                                  o.configPath),
                       Flag::Number("--seed", "S", "seed the game's random numbers", o.seed),
                       Flag::Choice("--log-level",
                                    "the game's diagnostics on stderr too, from this level up\n"
                                    "(default: warnings a player must act on only)",
                                    level,
                                    {{"error", LogLevel::Error},
                                     {"warning", LogLevel::Warning},
                                     {"info", LogLevel::Info},
                                     {"debug", LogLevel::Debug}}),
                       Flag::Switch("--version", "the game's version", line.version),
                   },
                   "  --                       pass everything after it to the command as it stands\n"
                   "`crumble COMMAND --help` shows the command's own options.\n");
}

bool IsHelp(const std::string& word) { return word == "--help" || word == "-h"; }
}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& argv, std::string& error) {
  CommandLine line;
  std::optional<LogLevel> level;
  const FlagTable common = CommonFlags(line, level);
  bool haveCommand = false;
  bool help = false;
  for (size_t i = 1; i < argv.size(); ++i) {
    if (argv[i] == "--") {
      // The marker itself is kept: `run -- --seed 5` gives the arguments `--`, `--seed` and `5`,
      // so the command can tell them from its own options.
      line.args.insert(line.args.end(), argv.begin() + static_cast<std::ptrdiff_t>(i), argv.end());
      break;
    }
    bool matched = false;
    if (!common.Take(argv, i, matched, error)) return std::nullopt;
    if (matched) continue;
    if (IsHelp(argv[i])) {
      help = true;
    } else if (haveCommand) {
      // Unknown options after the command land here too, for the command to judge; before it they
      // are errors.
      line.args.push_back(argv[i]);
    } else if (LooksLikeOption(argv[i])) {
      error = "unknown option \"" + argv[i] + "\"";
      return std::nullopt;
    } else {
      line.command = argv[i];
      haveCommand = true;
    }
  }
  // --help with a command asks for that command's usage, which the command prints.
  if (help && haveCommand) line.args.insert(line.args.begin(), "--help");
  line.help = help && !haveCommand;
  // The default level stays in place unless the flag was given, and logLevelGiven records the
  // difference.
  if (level) {
    line.options.logLevel = *level;
    line.options.logLevelGiven = true;
  }
  return line;
}

std::string UsageText(const std::vector<CommandSummary>& commands) {
  std::string synopsis = "crumble [COMMAND] [OPTIONS]\n\ncommands:\n";
  for (const CommandSummary& c : commands) synopsis += UsageRow(c.usage, c.summary);
  synopsis += "\noptions:";
  // The table needs variables to bind to, but nothing is parsed into them here.
  CommandLine unused;
  std::optional<LogLevel> level;
  return CommonFlags(unused, level, synopsis).Usage();
}
