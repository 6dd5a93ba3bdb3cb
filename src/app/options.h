#pragma once
// The options every command shares, wherever they stand on the command line; the first other
// word is the command and the rest belong to it (`--` passes what follows to the command as is).
#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"

struct CommandLine {
  CommonOptions options;  // dataDir empty when --data-dir was not given; config not yet read
  std::string command = "play";
  std::vector<std::string> args;
  bool help = false;
  bool version = false;
};

// nullopt with `error` set for a usage error. `argv` includes the program name.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& argv, std::string& error);

const char* UsageText();
