/*
 * Builds the SDK settings from the development defaults, replacing each one the configuration
 * gives once its shape or range has been checked. The first bad setting ends the reading with a
 * message in `error` and no settings. A single installed copy, which starts as the defaults,
 * serves the rest of the program.
 */
#include "platform/sdk/sdk_settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>

#include "platform/core/edit_distance.h"

namespace {

// The cast matters because the <cctype> functions are undefined for negative values, which a plain
// char can hold.
bool AllOf(const std::string& text, const std::function<bool(unsigned char)>& ok) {
  return std::all_of(text.begin(), text.end(), [&](char c) { return ok(static_cast<unsigned char>(c)); });
}

bool IsSdkKey(const std::string& v) {
  return v.size() == 86 && AllOf(v, [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}
// Upper-case hexadecimal digits are refused: "A" fails where "a" passes.
bool IsAdUnit(const std::string& v) {
  return v.size() == 16 && AllOf(v, [](unsigned char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
}
bool IsAttributionKey(const std::string& v) {
  return v.size() == 32 && AllOf(v, [](unsigned char c) { return std::isdigit(c) || (c >= 'A' && c <= 'Z'); });
}

// Names the setting and its environment variable but not the rejected value, so a mistyped key
// does not end up in the message.
std::string Problem(const char* name, const std::string& what) {
  return "setting " + std::string(name) + " (" + Config::EnvName(name) + ") must be " + what;
}

// Reads one string setting into `out` when it is given, checking its shape.
bool ReadShaped(const Config& config, const char* name, bool (*ok)(const std::string&), const char* shape,
                std::string& out, std::string& error) {
  // A setting that is not given is no error: `out` keeps the default it came with.
  if (!config.Has(name)) return true;
  const std::string value = config.Get(name);
  if (!ok(value)) {
    error = Problem(name, shape);
    return false;
  }
  out = value;
  return true;
}

bool ReadCount(const Config& config, const char* name, int low, int high, int& out, std::string& error) {
  if (!config.Has(name)) return true;
  const std::string value = config.Get(name);
  int n = 0;
  const char* end = value.data() + value.size();
  // from_chars takes no leading blanks or plus sign and reports overflow through `ec`. It stops at
  // the first character that does not fit, so "12s" yields 12 with `ptr` short of `end`, and the
  // `ptr` check refuses it. Empty text fails through `ec`.
  const auto [ptr, ec] = std::from_chars(value.data(), end, n);
  if (ec != std::errc() || ptr != end || n < low || n > high) {
    error = Problem(name, "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return false;
  }
  // Assigned only after all checks, so a refused value leaves the default untouched.
  out = n;
  return true;
}

// The first name of `config` that is not a setting, with the setting it was nearest to.
bool OnlyKnownNames(const Config& config, std::string& error) {
  // Stops at the first unknown name, so a misspelt setting is reported instead of being silently
  // ignored.
  for (const std::string& name : config.Names()) {
    const auto* known = std::find(std::begin(sdk_setting::kAll), std::end(sdk_setting::kAll), name);
    if (known != std::end(sdk_setting::kAll)) continue;
    // The fewest edits win, and on a tie the earlier entry of kAll does. The dereference relies on
    // kAll not being empty.
    const char* nearest = *std::min_element(std::begin(sdk_setting::kAll), std::end(sdk_setting::kAll),
                                            [&](const char* a, const char* b) {
                                              return EditDistance(name, a) < EditDistance(name, b);
                                            });
    error = config.Where(name) + "unknown setting " + name + " (did you mean " + nearest + "?)";
    return false;
  }
  return true;
}

// Filled with the development values on first use, so Current() works before anything is
// installed.
SdkSettings& Installed() {
  static SdkSettings settings = SdkSettings::Development();
  return settings;
}

}  // namespace

SdkSettings SdkSettings::Development() {
  SdkSettings s;
  s.adSdkKey = "DEVELOPMENT_ONLY_crumble_ad_sdk_key_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
  s.interstitialAdUnitId = "0c4d3b2a19f8e7d6";
  s.rewardedAdUnitId = "6d7e8f91a2b3c4d0";
  s.attributionKey = "DEVONLYCRUMBLEATTRIBUTION0000000";
  return s;
}

std::optional<SdkSettings> SdkSettings::FromConfig(const Config& config, std::string& error) {
  using namespace sdk_setting;
  // Starting from the defaults lets a configuration name just the settings it changes.
  SdkSettings s = Development();
  // The chain stops at the first failure, so `error` describes that one. Unknown names are checked
  // first and so are reported ahead of bad values.
  if (!OnlyKnownNames(config, error) ||
      !ReadShaped(config, kAdSdkKey, IsSdkKey, "86 letters, digits or _", s.adSdkKey, error) ||
      !ReadShaped(config, kInterstitialUnit, IsAdUnit, "16 lower-case hexadecimal digits", s.interstitialAdUnitId,
                  error) ||
      !ReadShaped(config, kRewardedUnit, IsAdUnit, "16 lower-case hexadecimal digits", s.rewardedAdUnitId, error) ||
      !ReadShaped(config, kAttributionKey, IsAttributionKey, "32 upper-case letters or digits", s.attributionKey,
                  error) ||
      !ReadCount(config, kDevFailLoads, 0, 1000000, s.devAds.failLoads, error) ||
      !ReadCount(config, kDevFailDisplay, 0, 1000000, s.devAds.failDisplays, error) ||
      !ReadCount(config, kDevCloseEarly, 0, 1000000, s.devAds.closeEarly, error) ||
      !ReadCount(config, kDevSeconds, 1, 600, s.devAds.seconds, error)) {
    return std::nullopt;
  }
  // When not given, `display` stays unset, which lets InstallDevelopmentSdks apply its own
  // default.
  if (config.Has(kDevDisplay)) {
    const std::string display = config.Get(kDevDisplay);
    if (display == "panel") {
      s.devAds.display = DevAdDisplay::Panel;
    } else if (display == "instant") {
      s.devAds.display = DevAdDisplay::Instant;
    } else {
      error = Problem(kDevDisplay, "panel or instant");
      return std::nullopt;
    }
  }
  return s;
}

const SdkSettings& SdkSettings::Current() { return Installed(); }
void SdkSettings::Install(const SdkSettings& settings) { Installed() = settings; }
