/*
 * Finds the folder for the stored settings and the log, and opens both there. OpenDataDir runs the
 * steps in a fixed order: bring older saves down if the default folder is in use, create the
 * folder, open the log, and install the settings store last. Failures come back as error text and
 * nullopt means success. FailedSave later reads the failure count of the active store.
 */
#include "app/data_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/prefs/sqlite_prefs_store.h"

namespace fs = std::filesystem;

std::string DefaultDataDir() {
  // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / "crumble" / "save").string();
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return (fs::path(home) / ".local" / "share" / "crumble" / "save").string();
  return "";
}

std::optional<std::string> MoveEarlierSaves(const std::string& saveDir, bool& moved) {
  const fs::path to = saveDir;
  const fs::path from = to.parent_path();
  std::error_code ec;
  // Links are not followed, so a dangling one still counts as present. So does a path whose status
  // cannot be read.
  const auto present = [&ec](const fs::path& p) { return fs::symlink_status(p, ec).type() != fs::file_type::not_found; };
  if (!present(from / "prefs.db") || present(to / "prefs.db")) return std::nullopt;
  fs::create_directories(to, ec);
  if (ec) return "cannot create the save folder " + to.string() + ": " + ec.message();
  for (const char* suffix : {"-wal", "-shm", "-journal", ""}) {
    const std::string name = std::string("prefs.db") + suffix;
    // A companion may never have existed, or a start that was cut short has already moved it.
    // Either way the remaining files still follow.
    if (!present(from / name)) continue;
    fs::rename(from / name, to / name, ec);
    if (ec) {
      return "cannot move the saved game " + (from / name).string() + " to " + (to / name).string() + ": " +
             ec.message();
    }
  }
  moved = true;
  return std::nullopt;
}

std::optional<std::string> OpenDataDir(const CommonOptions& options) {
  if (options.dataDir.empty()) return "no data directory: set HOME or XDG_DATA_HOME, or pass --data-dir";
  const fs::path dir = options.dataDir;
  bool moved = false;
  if (options.dataDirDefault) {
    if (auto problem = MoveEarlierSaves(options.dataDir, moved)) return problem;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  // is_directory overwrites `ec`, so the message below gives its error if it had one, else that a
  // file is in the way.
  if (ec || !fs::is_directory(dir, ec)) {
    return "cannot create the data directory " + dir.string() + ": " +
           (ec ? ec.message() : std::string("a file is in the way"));
  }
  const LogLevel fileLevel = std::max(options.logLevel, LogLevel::Info);
  if (!Log::OpenFile((dir / "crumble.log").string(), fileLevel)) {
    return "cannot write to the data directory " + dir.string() + ": its log crumble.log and the stored settings " +
           (dir / "prefs.db").string() + " cannot be kept there";
  }
  // Logged only here because the move ran before the log file was open.
  if (moved) Log::Write(LogLevel::Info, "moved the saved game from " + (dir.parent_path() / "prefs.db").string() + " into " + dir.string());
  auto opened = SqlitePrefsStore::Open((dir / "prefs.db").string());
  if (!opened.store) {
    Log::CloseFile();
    return opened.error;
  }
  PrefsStore::Install(std::move(opened.store));
  return std::nullopt;
}

// The caller notes the count beforehand: with 2 noted, a count still at 2 gives nullopt and 3
// gives the text with its cause.
std::optional<std::string> FailedSave(int failuresBefore) {
  const PrefsStore::Failures& failures = PrefsStore::active().failures();
  if (failures.count == failuresBefore) return std::nullopt;
  return "the stored settings could not be saved (" + failures.cause + "); the session stops here";
}
