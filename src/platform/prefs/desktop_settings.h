#pragma once
// The desktop player's own settings (volumes, window, vsync, frame cap): a small text file of
// `key = value` lines in $XDG_CONFIG_HOME/crumble/ (else ~/.config/crumble/), apart from the
// game's stored settings. Read once at start; a bad line is named in one warning (file, line,
// key) and its default is used, and the file stays as it is until a setting changes. Saving
// writes a temporary file, flushes it to the disk and renames it over the old one, so a kill at
// any moment leaves either the old file or the new one, never a mix.
#include <string>

struct DesktopSettings {
  int musicVolume = 80;     // percent
  int effectsVolume = 100;  // percent
  bool fullscreen = false;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool vsync = true;
  int frameCap = 240;  // frames per second at most
  int steeredMatches = 0;  // matches the player has steered in, up to the hint's three

  static constexpr int kMinSide = 320, kMaxSide = 8192;
  static constexpr int kMinFrameCap = 15, kMaxFrameCap = 1000;
  static constexpr int kMaxSteeredMatches = 3;

  bool operator==(const DesktopSettings&) const = default;
};

class DesktopSettingsFile {
 public:
  // An empty path keeps the settings in memory only (no home directory to keep them in).
  explicit DesktopSettingsFile(std::string path) : path_(std::move(path)) {}

  // $XDG_CONFIG_HOME/crumble/settings.conf (an absolute XDG_CONFIG_HOME only), else
  // $HOME/.config/crumble/settings.conf; empty when neither is set.
  static std::string DefaultPath();

  // The settings in the file, defaults for what it lacks. A missing file is a first start and
  // says nothing; an unreadable one, and every bad line, logs one warning.
  DesktopSettings Load() const;
  // The settings in `contents` (the file's text), with `source` naming where it came from in
  // the warnings.
  static DesktopSettings Parse(const std::string& contents, const std::string& source);
  // Replaces the file atomically; false with a warning when it cannot be written.
  bool Save(const DesktopSettings& settings) const;
  // The file's text for `settings`.
  static std::string Format(const DesktopSettings& settings);

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
