/*
 * Reads and writes the desktop settings as `key = value` text through one table, where each row
 * pairs a key with a function that parses its value and one that formats it. Loading fetches the
 * whole text and parses it line by line over a set of defaults, so a missing key keeps its
 * default. Saving formats the settings row by row and swaps the finished text in by rename. Both
 * directions share the table, so they agree on keys and formats.
 */
#include "platform/prefs/desktop_settings.h"
#include "platform/core/quoted.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/write_all.h"
#include "platform/core/regular_file.h"

namespace fs = std::filesystem;

namespace {
// The whole text as a whole number from `low` to `high`.
bool ParseInt(const std::string& text, int low, int high, int& value) {
  // std::from_chars takes no leading space or plus sign and reports overflow, and stopping short
  // of `end` also fails: "80" passes, while "", "80%" and "99999999999" are refused. `value` is
  // written only on success.
  int parsed = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
  if (ec != std::errc() || ptr != end || parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

bool ParseBool(const std::string& text, bool& value) {
  if (text != "true" && text != "false") return false;
  value = text == "true";
  return true;
}

// Splits at the first x: "1280x720" gives "1280" and "720", while "1280x720x2" leaves "720x2" for
// the height, which ParseInt refuses. Both sides go into locals first, so a bad height cannot
// leave a new width behind.
bool ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!ParseInt(text.substr(0, x), DesktopSettings::kMinSide, DesktopSettings::kMaxSide, w) ||
      !ParseInt(text.substr(x + 1), DesktopSettings::kMinSide, DesktopSettings::kMaxSide, h)) {
    return false;
  }
  width = w;
  height = h;
  return true;
}

std::string BoolText(bool b) { return b ? "true" : "false"; }

// One line of the file: its key, what it takes (for the warning), how it reads and writes.
struct Key {
  const char* name;
  const char* takes;
  bool (*parse)(const std::string& text, DesktopSettings& s);
  // Its output must be accepted by `parse`: Parse resets a key by feeding the default's text back
  // in.
  std::string (*format)(const DesktopSettings& s);
};

const Key kKeys[] = {
    {"music_volume", "a whole number from 0 to 100",
     [](const std::string& t, DesktopSettings& s) { return ParseInt(t, 0, 100, s.musicVolume); },
     [](const DesktopSettings& s) { return std::to_string(s.musicVolume); }},
    {"effects_volume", "a whole number from 0 to 100",
     [](const std::string& t, DesktopSettings& s) { return ParseInt(t, 0, 100, s.effectsVolume); },
     [](const DesktopSettings& s) { return std::to_string(s.effectsVolume); }},
    {"fullscreen", "true or false", [](const std::string& t, DesktopSettings& s) { return ParseBool(t, s.fullscreen); },
     [](const DesktopSettings& s) { return BoolText(s.fullscreen); }},
    {"window_size", "WxH with sides from 64 to 8192",
     [](const std::string& t, DesktopSettings& s) { return ParseSize(t, s.windowWidth, s.windowHeight); },
     [](const DesktopSettings& s) { return Str(s.windowWidth, "x", s.windowHeight); }},
    {"vsync", "true or false", [](const std::string& t, DesktopSettings& s) { return ParseBool(t, s.vsync); },
     [](const DesktopSettings& s) { return BoolText(s.vsync); }},
    {"frame_cap", "a whole number of frames per second from 15 to 1000",
     [](const std::string& t, DesktopSettings& s) {
       return ParseInt(t, DesktopSettings::kMinFrameCap, DesktopSettings::kMaxFrameCap, s.frameCap);
     },
     [](const DesktopSettings& s) { return std::to_string(s.frameCap); }},
    {"steered_matches", "a whole number from 0 to 3",
     [](const std::string& t, DesktopSettings& s) {
       return ParseInt(t, 0, DesktopSettings::kMaxSteeredMatches, s.steeredMatches);
     },
     [](const DesktopSettings& s) { return std::to_string(s.steeredMatches); }},
};

// Strips a carriage return too, so files with Windows line endings parse. Text of blanks only
// returns early, as there is no first character to start from. For "  vsync " first is 2, the last
// kept character is at 6, and 5 characters are taken.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

const Key* FindKey(const std::string& name) {
  for (const Key& key : kKeys) {
    if (name == key.name) return &key;
  }
  return nullptr;
}

// Makes the rename itself durable: the directory entry is flushed too.
void SyncDirectory(const fs::path& dir) {
  // Best effort: by now the rename has taken place, so a folder that cannot be opened or flushed
  // does not turn the save into a failure.
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}
}  // namespace

std::string DesktopSettingsFile::DefaultPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / "crumble" / "settings.conf").string();
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return (fs::path(home) / ".config" / "crumble" / "settings.conf").string();
  return "";
}

DesktopSettings DesktopSettingsFile::Load() const {
  if (path_.empty()) return {};
  std::error_code ec;
  // symlink_status does not follow a link, so a link with a missing target counts as present and
  // goes on to the read instead of passing for a first start.
  if (!fs::exists(fs::symlink_status(path_, ec))) return {};  // first start
  std::string error;
  const std::optional<std::string> contents = ReadRegularFile(path_, error);
  if (!contents) {
    Log::Write(LogLevel::Warning, Str(error, "; using the default desktop settings"));
    return {};
  }
  return Parse(*contents, path_);
}

DesktopSettings DesktopSettingsFile::Parse(const std::string& contents, const std::string& source) {
  const DesktopSettings defaults;
  DesktopSettings settings;
  std::istringstream in(contents);
  std::string raw;
  for (int line = 1; std::getline(in, raw); ++line) {
    // A # starts a comment anywhere in the line, so no value can contain one: "vsync = false #
    // tearing" becomes "vsync = false". Without a #, find gives npos and substr keeps the whole
    // line.
    const std::string text = Trim(raw.substr(0, raw.find('#')));
    if (text.empty()) continue;
    const size_t eq = text.find('=');
    if (eq == std::string::npos) {
      Log::Write(LogLevel::Warning, Str(source, ":", line, ": not a \"key = value\" line; ignored"));
      continue;
    }
    const std::string name = Trim(text.substr(0, eq));
    const std::string value = Trim(text.substr(eq + 1));
    const Key* key = FindKey(name);
    if (!key) {
      Log::Write(LogLevel::Warning, Str(source, ":", line, ": ", Quoted(name), " is not a desktop setting; ignored"));
      continue;
    }
    // A refused value resets its own key and no other: after "frame_cap = 60", a later "frame_cap
    // = 5" leaves 240, not 60.
    if (!key->parse(value, settings)) {
      key->parse(key->format(defaults), settings);  // a bad line later in the file wins over a good one
      Log::Write(LogLevel::Warning, Str(source, ":", line, ": ", name, " takes ", key->takes, ", not ", Quoted(value),
                                        "; using ", key->format(defaults)));
    }
  }
  return settings;
}

std::string DesktopSettingsFile::Format(const DesktopSettings& settings) {
  std::ostringstream out;
  out << "# crumble's desktop settings (the game's progress is kept elsewhere)\n";
  for (const Key& key : kKeys) out << key.name << " = " << key.format(settings) << "\n";
  return out.str();
}

bool DesktopSettingsFile::Save(const DesktopSettings& settings) const {
  if (path_.empty()) return false;
  const fs::path target = path_;
  std::error_code ec;
  // The file is replaced whole; whatever else stands at its path (a FIFO, a folder) stays.
  const fs::file_status status = fs::status(target, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    Log::Write(LogLevel::Warning, Str(path_, " is not a regular file; the change holds until the game ends"));
    return false;
  }
  // The error is not checked here: if the folder is still missing, opening the temporary file
  // fails and that is reported.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // Beside the target, so the rename stays within one folder; a rename between file systems would
  // fail.
  const std::string temp = path_ + ".tmp";
  std::string refused;
  const int fd = OpenRegularFile(temp, O_WRONLY | O_CREAT | O_TRUNC, refused);
  if (fd < 0) {
    Log::Write(LogLevel::Warning, Str(refused, "; the change holds until the game ends"));
    return false;
  }
  // The flush comes before the rename; in the other order a power loss could leave the new name on
  // a file whose data never reached the disk.
  bool ok = WriteAll(fd, Format(settings)) && fsync(fd) == 0;
  const int writeErrno = errno;
  if (close(fd) != 0) ok = false;
  if (ok && std::rename(temp.c_str(), path_.c_str()) != 0) ok = false;
  if (!ok) {
    Log::Write(LogLevel::Warning, Str(path_, ": cannot be written (", std::strerror(errno ? errno : writeErrno),
                                      "); the change holds until the game ends"));
    unlink(temp.c_str());
    return false;
  }
  SyncDirectory(target.has_parent_path() ? target.parent_path() : fs::path("."));
  return true;
}
