#pragma once
// The options every command shares, wherever they stand on the command line; the first other
// word is the command and the rest belong to it (`--` passes itself and what follows to the
// command as is). `--help` with a command goes to the command, which prints its own usage.
#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"

struct CommandLine {
  CommonOptions options;  // dataDir empty when --data-dir was not given; config not yet read
  std::string command = "play";
  std::vector<std::string> args;
  bool help = false;  // --help without a command
  bool version = false;
};

// nullopt with `error` set for a usage error. `argv` includes the program name.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& argv, std::string& error);

// One line of the command list in the usage text.
struct CommandSummary {
  std::string usage;    // "prefs get KEY"
  std::string summary;  // "one setting (its default when never written)"
};

std::string UsageText(const std::vector<CommandSummary>& commands);
