/*
 * Entry point of the executable: turns the command line into shared options and runs the chosen
 * command. Commands() is the single table behind both the lookup and the usage text. main settles
 * the options in steps, from log levels through the config file and SDK settings to the data
 * directory, and any step that fails ends the process before the command starts.
 */
#include <algorithm>
#include <cstdio>

#include "app/commands.h"
#include "app/data_dir.h"
#include "app/options.h"

namespace {
using Command = int (*)(const CommonOptions&, const std::vector<std::string>&);

struct CommandEntry {
  const char* name;
  Command run;
  std::vector<CommandSummary> lines;  // the command's lines in the usage text
};

// Built on the first call and returned by reference, so the begin() and end() taken in separate
// calls in main belong to the same vector. A new command needs one entry here.
const std::vector<CommandEntry>& Commands() {
  static const std::vector<CommandEntry> commands = {
      {"play", RunPlay, {{"play", "play in a window (the default)"}}},
      {"simulate", RunSimulate, {{"simulate", "headless matches, reported one by one"}}},
      {"screenshot", RunScreenshot, {{"screenshot", "render one view to PNG"}}},
      {"prefs",
       RunPrefs,
       {{"prefs list", "every stored setting: KEY TYPE VALUE"},
        {"prefs get KEY", "one setting (its default when never written)"},
        {"prefs set KEY int|float|string VALUE", "store one setting"},
        {"prefs reset", "remove every stored setting"}}},
      {"run", RunScript, {{"run SCRIPT", "headless scripted session"}}},
      {"replay", RunReplay, {{"replay FILE [--window]", "replay a session recorded with `play --record FILE`"}}},
      {"report", RunReport, {{"report FILE.jsonl... --out DIR", "charts of simulated matches: HTML, PNG, summary"}}},
  };
  return commands;
}

std::string Usage() {
  std::vector<CommandSummary> lines;
  for (const CommandEntry& c : Commands()) lines.insert(lines.end(), c.lines.begin(), c.lines.end());
  return UsageText(lines);
}

// For mistakes in the command line itself, which exit with 2 and show the usage. A config file
// that cannot be used exits with 1 and prints only the error.
int UsageError(const std::string& problem) {
  std::fprintf(stderr, "crumble: %s\n\n%s", problem.c_str(), Usage().c_str());
  return kExitUsage;
}
}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto line = ParseCommandLine(std::vector<std::string>(argv, argv + argc), error);
  if (!line) return UsageError(error);
  if (line->help) {
    std::fputs(Usage().c_str(), stdout);
    return kExitOk;
  }
  if (line->version) {
    std::printf("crumble %s\n", CRUMBLE_VERSION);
    return kExitOk;
  }
  // Looked up before any file is read, so an unknown command is reported ahead of a bad config.
  const auto command = std::find_if(Commands().begin(), Commands().end(),
                                    [&](const CommandEntry& c) { return c.name == line->command; });
  if (command == Commands().end()) return UsageError("unknown command \"" + line->command + "\"");

  CommonOptions& options = line->options;
  // stderr: what a player must act on; the game's own diagnostics only when a level is asked for.
  Log::SetStderrLevel(options.logLevelGiven ? options.logLevel : LogLevel::Warning);
  Log::SetStderrGameLines(options.logLevelGiven);
  if (!options.configPath.empty()) {
    auto config = Config::Load(options.configPath, error);
    if (!config) {
      std::fprintf(stderr, "crumble: %s\n", error.c_str());
      return kExitFailure;
    }
    options.config = std::move(*config);
  }
  // The stored settings' editor plays no game: a deployment setting cannot stop it.
  if (line->command != "prefs") {
    // Reads the config stored just above, so it has to follow the load. Without --config it works
    // on the default Config.
    auto sdk = SdkSettings::FromConfig(options.config, error);
    if (!sdk) {
      std::fprintf(stderr, "crumble: %s\n", error.c_str());
      return kExitFailure;
    }
    options.sdk = std::move(*sdk);
  }
  if (options.dataDir.empty()) {
    options.dataDir = DefaultDataDir();
    // Set only when the folder was not named by the user; OpenDataDir moves earlier saves only
    // under this mark, so a --data-dir folder never triggers a move.
    options.dataDirDefault = true;
  }
  return command->run(options, line->args);
}
