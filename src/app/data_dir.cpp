#include "app/data_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/prefs/sqlite_prefs_store.h"

namespace fs = std::filesystem;

std::string DefaultDataDir() {
  // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / "crumble").string();
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return (fs::path(home) / ".local" / "share" / "crumble").string();
  return "";
}

std::optional<std::string> OpenDataDir(const CommonOptions& options) {
  if (options.dataDir.empty()) return "no data directory: set HOME or XDG_DATA_HOME, or pass --data-dir";
  const fs::path dir = options.dataDir;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    return "cannot create the data directory " + dir.string() + ": " +
           (ec ? ec.message() : std::string("a file is in the way"));
  }
  const LogLevel fileLevel = std::max(options.logLevel, LogLevel::Info);
  if (!Log::OpenFile((dir / "crumble.log").string(), fileLevel)) {
    return "cannot write to the data directory " + dir.string() + ": its log crumble.log and the stored settings " +
           (dir / "prefs.db").string() + " cannot be kept there";
  }
  auto opened = SqlitePrefsStore::Open((dir / "prefs.db").string());
  if (!opened.store) {
    Log::CloseFile();
    return opened.error;
  }
  PrefsStore::Install(std::move(opened.store));
  return std::nullopt;
}
