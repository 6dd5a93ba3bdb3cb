#pragma once
// The commands of the `crumble` executable. main.cpp parses the options every command shares,
// then hands the rest of the command line to one of these.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/config.h"
#include "platform/sdk/sdk_settings.h"

struct CommonOptions {
  std::string dataDir;            // save data and crumble.log; resolved, never empty
  bool dataDirDefault = false;    // no --data-dir: the default folder, where saves of earlier versions are moved
  std::optional<uint64_t> seed;   // --seed; none: seeded from the clock
  LogLevel logLevel = LogLevel::Info;
  bool logLevelGiven = false;     // --log-level was on the command line (a command may pick its own default)
  std::string configPath;         // --config; empty when not given
  Config config;                  // --config file with CRUMBLE_<NAME> environment overrides
  SdkSettings sdk = SdkSettings::Development();  // the SDKs' settings read from `config`

  // The SDK settings of a game session; the stand-ins record into the data directory when the
  // session plays on it, else in memory only.
  SdkSettings SessionSdk(bool inDataDir) const {
    SdkSettings settings = sdk;
    settings.recordDir = inDataDir ? dataDir : "";
    return settings;
  }
};

// Each returns the process exit code: 0 success, 1 failure, 2 usage error.
int RunPlay(const CommonOptions& options, const std::vector<std::string>& args);
int RunSimulate(const CommonOptions& options, const std::vector<std::string>& args);
int RunScreenshot(const CommonOptions& options, const std::vector<std::string>& args);
int RunScript(const CommonOptions& options, const std::vector<std::string>& args);  // crumble run SCRIPT
int RunPrefs(const CommonOptions& options, const std::vector<std::string>& args);
int RunReplay(const CommonOptions& options, const std::vector<std::string>& args);  // crumble replay FILE
int RunReport(const CommonOptions& options, const std::vector<std::string>& args);  // crumble report FILE...

// The headless tools (simulate, run) keep stderr for problems: the game's chatty log lines
// ("Jumped" on every frame the player runs on open floor) show only when --log-level asks.
inline void QuietHeadlessLog(const CommonOptions& options) {
  if (!options.logLevelGiven) Log::SetStderrLevel(LogLevel::Error);
}

// Exit codes shared by the commands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
