// Deployment settings of the SDKs: the shapes they must have, the environment over the file,
// and errors that name the setting but never show its value.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/sdk/sdk_settings.h"
#include "prefs_temp_dir.h"

namespace {

// Checks how SdkSettings::FromConfig turns a Config into settings or an error. The first test sets
// one value at a time in memory, the second looks at the defaults and then adds environment
// variables, and the third loads small files so that errors can point to a path and line. A
// refusal comes back as an empty optional, with the reason in the error string.
const std::string kKey86 = std::string(40, 'K') + "_" + std::string(45, '7');
const std::string kAttribution32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

TEST(SdkSettingsTest, ValuesOfTheRightShapeAreTakenAndOthersNamed) {
  // Many refused values are one step from a good one. kKey86 is 40 + 1 + 45 = 86 characters;
  // substr(1) leaves 85, and adding a hyphen makes 86 again, so there the character alone is at
  // fault.
  struct Case {
    const char* setting;
    std::string value;
    bool ok;
  } cases[] = {
      {"ads.sdk_key", kKey86, true},
      {"ads.sdk_key", kKey86.substr(1), false},
      {"ads.sdk_key", kKey86.substr(1) + "-", false},
      {"ads.interstitial_unit", "0123456789abcdef", true},
      {"ads.interstitial_unit", "0123456789ABCDEF", false},
      {"ads.rewarded_unit", "0123456789abcde", false},
      {"ads.rewarded_unit", "fedcba9876543210", true},
      {"attribution.key", kAttribution32, true},
      {"attribution.key", "abcdefghijklmnopqrstuvwxyz012345", false},
      {"attribution.key", kAttribution32 + "6", false},
      {"ads.dev.fail_loads", "3", true},
      {"ads.dev.fail_loads", "-1", false},
      {"ads.dev.fail_loads", "3x", false},
      {"ads.dev.fail_display", "1", true},
      {"ads.dev.close_early", "1000001", false},
      {"ads.dev.display", "panel", true},
      {"ads.dev.display", "window", false},
      {"ads.dev.seconds", "9999", false},
      {"ads.dev.seconds", "12", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " = " + c.value);
    Config config;
    config.Set(c.setting, c.value);
    std::string error;
    const auto settings = SdkSettings::FromConfig(config, error);
    EXPECT_EQ(settings.has_value(), c.ok) << error;
    if (c.ok) continue;
    EXPECT_NE(error.find(c.setting), std::string::npos) << error;
    EXPECT_NE(error.find(Config::EnvName(c.setting)), std::string::npos) << error;
    // A new refused row needs a value that does not occur in the setting's name or the message's
    // own words, or this check fails for the wrong reason.
    EXPECT_EQ(error.find(c.value), std::string::npos) << "the value never shows: " << error;
  }
}

TEST(SdkSettingsTest, TheEnvironmentOverridesTheFileAndDefaultsHaveTheRightShape) {
  std::string error;
  // An empty Config leaves the built-in values, provided the environment of the test run sets none
  // of these settings.
  const auto defaults = SdkSettings::FromConfig(Config{}, error);
  ASSERT_TRUE(defaults) << error;
  EXPECT_EQ(defaults->adSdkKey.size(), 86u);
  EXPECT_EQ(defaults->interstitialAdUnitId, "0c4d3b2a19f8e7d6") << "the built-in unit ids stay the defaults";
  EXPECT_EQ(defaults->rewardedAdUnitId, "6d7e8f91a2b3c4d0");
  EXPECT_EQ(defaults->attributionKey.size(), 32u);

  Config config;
  config.Set("ads.rewarded_unit", "1111111111111111");
  config.Set("ads.dev.fail_loads", "2");
  setenv("CRUMBLE_ADS_REWARDED_UNIT", "2222222222222222", 1);
  setenv("CRUMBLE_ATTRIBUTION_KEY", kAttribution32.c_str(), 1);
  const auto settings = SdkSettings::FromConfig(config, error);
  // Unset before the assertion below, which leaves the test on failure and would otherwise leave
  // the variables set for later tests in the process.
  unsetenv("CRUMBLE_ADS_REWARDED_UNIT");
  unsetenv("CRUMBLE_ATTRIBUTION_KEY");
  ASSERT_TRUE(settings) << error;
  EXPECT_EQ(settings->rewardedAdUnitId, "2222222222222222");
  EXPECT_EQ(settings->attributionKey, kAttribution32);
  EXPECT_EQ(settings->devAds.failLoads, 2);
  EXPECT_FALSE(settings->devAds.display.has_value());
}

TEST(SdkSettingsTest, ANameTheGameDoesNotReadStopsTheStartWithItsLineAndTheNearestSetting) {
  const struct {
    const char* text;
    const char* error;  // after the file's path; empty: taken
  } cases[] = {
      {"[ads]\nsdk_kee = \"secret\"\n", ":2: unknown setting ads.sdk_kee (did you mean ads.sdk_key?)"},
      {"# deploy\n\nrewarded_unit = fedcba9876543210\n",
       ":3: unknown setting rewarded_unit (did you mean ads.rewarded_unit?)"},
      {"[attribution]\nkey = ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\n[ads.dev]\nfail_load = 2\n",
       ":4: unknown setting ads.dev.fail_load (did you mean ads.dev.fail_loads?)"},
      {"[ads]\nrewarded_unit = fedcba9876543210\n[ads.dev]\nseconds = 3\n", ""},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WriteFile(dir / "deploy.toml", c.text);
    std::string error;
    // Loading succeeds even with an unknown name; it is FromConfig that refuses it, with the path
    // and line kept in the Config.
    const auto config = Config::Load(dir / "deploy.toml", error);
    ASSERT_TRUE(config) << error;
    const auto settings = SdkSettings::FromConfig(*config, error);
    EXPECT_EQ(settings.has_value(), c.error[0] == '\0');
    if (settings) continue;
    EXPECT_EQ(error, dir / "deploy.toml" + c.error);
    EXPECT_EQ(error.find("secret"), std::string::npos);
  }
}

}  // namespace
