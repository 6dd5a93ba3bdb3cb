/*
 * Checks the settings reader by writing small TOML-style files to a temporary folder, loading them
 * and looking up keys. A load gives a config, or nothing and an error text. Lookups use flat
 * names, a section joined to its key by a dot, and consult the environment at that moment, so a
 * variable set after the load still wins.
 */
#include "platform/prefs/config.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "prefs_temp_dir.h"

namespace {
TEST(PrefsConfigTest, ReadsTomlStyleSettingsAndTheEnvironmentOverridesThem) {
  TempDir dir;
  // Double quotes process backslash escapes; single quotes keep the backslash as it is.
  WriteFile(dir / "crumble.toml",
            "# deployment\n"
            "sdk_key = \"abc=\\\"def\\\"\"   # quoted, with escapes\n"
            "\n"
            "[ads]\n"
            "interstitial-unit = 'lit\\eral'\n"
            "rewarded_unit = plain-word\n");
  std::string error;
  const auto config = Config::Load(dir / "crumble.toml", error);
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->Get("sdk_key"), "abc=\"def\"");
  EXPECT_EQ(config->Get("ads.interstitial-unit"), "lit\\eral");
  EXPECT_EQ(config->Get("ads.rewarded_unit"), "plain-word");
  EXPECT_EQ(config->Get("attribution_key", "dev-key"), "dev-key");
  // The fallback passed to Get is not remembered as a setting.
  EXPECT_FALSE(config->Has("attribution_key"));

  EXPECT_EQ(Config::EnvName("ads.rewarded_unit"), "CRUMBLE_ADS_REWARDED_UNIT");
  setenv("CRUMBLE_ADS_REWARDED_UNIT", "from-env", 1);
  EXPECT_EQ(config->Get("ads.rewarded_unit"), "from-env");
  // The environment belongs to the whole process, so a variable left set would reach later tests.
  unsetenv("CRUMBLE_ADS_REWARDED_UNIT");
}

TEST(PrefsConfigTest, ErrorsNameTheLineButNeverTheValue) {
  struct Case {
    const char* text;
    const char* where;
  };
  const Case cases[] = {
      {"a = 1\nsdk_key = \"secret-unterminated\n", ":2:"},
      {"sdk_key = \"secret\" trailing\n", ":1:"},
      {"[ads\nsdk_key = secret\n", ":1:"},
      {"just words secret\n", ":1:"},
      {"= secret\n", ":1:"},
      {"sdk_key = \"bad \\q secret\"\n", ":1:"},
      {"sdk_key =\n", ":1:"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "bad.toml", c.text);
    std::string error;
    EXPECT_FALSE(Config::Load(dir / "bad.toml", error)) << c.text;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    EXPECT_EQ(error.find("secret"), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(Config::Load(dir / "missing.toml", error));
  EXPECT_NE(error.find("missing.toml"), std::string::npos);
}
}  // namespace
