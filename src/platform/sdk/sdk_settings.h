#pragma once
// The per-deployment settings of the SDKs (the ad SDK key, the two ad unit ids, the attribution
// key) and the switches of the development ad stand-in, read from the --config file and the
// CRUMBLE_* environment. The keys are secrets: nothing here ever writes a value to the log or
// into an error message.
#include <optional>
#include <string>

#include "platform/prefs/config.h"

// How the development ad stand-in puts an ad on screen.
enum class DevAdDisplay {
  Instant,  // watched to the end at once (headless)
  Panel,    // a full-screen placeholder panel with a countdown and a close control (window)
};

// Faults the development ad stand-in plays out, so every path of the ad manager can be seen.
struct DevAdOptions {
  int failLoads = 0;     // the next N loads (of either kind) fail
  int failDisplays = 0;  // the next N shows fail to display
  int closeEarly = 0;    // the next N ads close before their end (a rewarded one earns nothing)
  std::optional<DevAdDisplay> display;  // none: the command's own choice
  int seconds = 5;       // length of a panel ad, seconds of real time
};

struct SdkSettings {
  std::string adSdkKey;              // 86 letters, digits or "_"
  std::string interstitialAdUnitId;  // 16 lower-case hex digits
  std::string rewardedAdUnitId;      // 16 lower-case hex digits
  std::string attributionKey;        // 32 upper-case letters or digits
  DevAdOptions devAds;
  // Where the development stand-ins write what they are sent (JSON lines); empty: memory only.
  std::string recordDir;
  // Each of those lines also on standard output (the page's console, where a test reads them).
  bool recordOnStdout = false;

  // The development values, of the right shape, for a build with no settings.
  static SdkSettings Development();
  // The settings from `config` over the development values; nullopt with `error` naming the
  // first name the game does not read (with its file, line and the nearest setting the game
  // has) or the first malformed setting (and its environment variable), never a value.
  static std::optional<SdkSettings> FromConfig(const Config& config, std::string& error);

  // The settings the game's SDK calls use (the development values until one is installed).
  static const SdkSettings& Current();
  static void Install(const SdkSettings& settings);
};

// Names of the settings, as the config file writes them.
namespace sdk_setting {
inline constexpr const char* kAdSdkKey = "ads.sdk_key";
inline constexpr const char* kInterstitialUnit = "ads.interstitial_unit";
inline constexpr const char* kRewardedUnit = "ads.rewarded_unit";
inline constexpr const char* kAttributionKey = "attribution.key";
inline constexpr const char* kDevFailLoads = "ads.dev.fail_loads";
inline constexpr const char* kDevFailDisplay = "ads.dev.fail_display";
inline constexpr const char* kDevCloseEarly = "ads.dev.close_early";
inline constexpr const char* kDevDisplay = "ads.dev.display";
inline constexpr const char* kDevSeconds = "ads.dev.seconds";
// Every setting the game reads: a name outside these is a mistake in the file.
inline constexpr const char* kAll[] = {kAdSdkKey,      kInterstitialUnit, kRewardedUnit, kAttributionKey, kDevFailLoads,
                                       kDevFailDisplay, kDevCloseEarly,   kDevDisplay,   kDevSeconds};
}  // namespace sdk_setting
