#include <cstdio>
#include <map>

#include "app/commands.h"
#include "app/data_dir.h"
#include "app/options.h"

namespace {
using Command = int (*)(const CommonOptions&, const std::vector<std::string>&);

const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands = {
      {"play", RunPlay},   {"simulate", RunSimulate}, {"screenshot", RunScreenshot},
      {"prefs", RunPrefs}, {"run", RunScript},
  };
  return commands;
}

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "crumble: %s\n\n%s", problem.c_str(), UsageText());
  return kExitUsage;
}
}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto line = ParseCommandLine(std::vector<std::string>(argv, argv + argc), error);
  if (!line) return UsageError(error);
  if (line->help) {
    std::fputs(UsageText(), stdout);
    return kExitOk;
  }
  if (line->version) {
    std::printf("crumble %s\n", CRUMBLE_VERSION);
    return kExitOk;
  }
  const auto command = Commands().find(line->command);
  if (command == Commands().end()) return UsageError("unknown command \"" + line->command + "\"");

  CommonOptions& options = line->options;
  Log::SetStderrLevel(options.logLevel);
  if (!options.configPath.empty()) {
    auto config = Config::Load(options.configPath, error);
    if (!config) {
      std::fprintf(stderr, "crumble: %s\n", error.c_str());
      return kExitFailure;
    }
    options.config = std::move(*config);
  }
  if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
  return command->second(options, line->args);
}
