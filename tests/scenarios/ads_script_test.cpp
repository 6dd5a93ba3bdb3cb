// Scripted sessions of the real executable around the shop's upgrades and the ads: buying an
// upgrade, watching the gift, doubling a match's coins in each build, the development ad SDK's
// fault switches, what the SDK stand-ins write into the data directory, and the deployment
// settings, whose values never leave the process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenarios/crumble_process.h"

namespace {

class AdsScriptTest : public ::testing::Test {
 protected:
  AdsScriptTest() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string id = std::string(test->name()) + "_" + std::to_string(getpid());
    std::replace(id.begin(), id.end(), '/', '_');
    dir_ = testing::TempDir() + "ads_script_" + id;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ + "/data");
  }
  ~AdsScriptTest() override { std::filesystem::remove_all(dir_); }

  // Runs `script` on the data directory's store, with `env` before the command.
  RunResult Run(const std::string& script, const std::string& options = "", const std::string& env = "") {
    const std::string path = dir_ + "/script.txt";
    std::ofstream(path) << script;
    return RunShell(env + " " + CRUMBLE_BINARY + " run " + path + " --persist --seed 7 --data-dir " + dir_ +
                    "/data " + options);
  }
  RunResult Prefs(const std::string& args) { return RunCrumble("prefs " + args + " --data-dir " + dir_ + "/data"); }

  static std::vector<nlohmann::json> Lines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
  }
  std::string File(const std::string& name) const {
    std::ifstream in(dir_ + "/data/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The names of the progression events in the analytics file.
  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    for (const auto& line : Lines(File("analytics.jsonl"))) {
      if (line["call"] == "progression") names.push_back(line["name"]);
    }
    return names;
  }

  std::string dir_;
};

TEST_F(AdsScriptTest, BuyingAnUpgradeTakesItsPriceAndShowsTheNewLevel) {
  ASSERT_EQ(Prefs("set Coin int 120").exitCode, 0);
  const RunResult run = Run("frames 2\npress SpeedUpButton\npress SpeedUpButton\ndump\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto dumps = Lines(run.out);
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["coin"], 0) << "50 then 70";
  EXPECT_EQ(dumps[0]["labels"]["SpeedLevelText"], "3");
  EXPECT_EQ(dumps[0]["labels"]["SpeedCostText"], "90");
  EXPECT_EQ(dumps[0]["labels"]["UpgradeCoinText"], "0");
  EXPECT_EQ(Prefs("get Speed").out, "0.2\n");
  EXPECT_EQ(Prefs("get PowerPrice").out, "50\n");
}

TEST_F(AdsScriptTest, AWatchedGiftPaysTwoHundredAndTheAnalyticsFileSaysSo) {
  const RunResult run = Run("frames 2\npress GiftButton\nframes 2\ndump\npress GiftButton\nframes 2\ndump\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto dumps = Lines(run.out);
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0]["coin"], 200);
  EXPECT_EQ(dumps[1]["coin"], 400);
  const std::vector<std::string> events = {"MainMenuRewardGold", "Gold_Reward_MainMenu1", "MainMenuRewardGold",
                                           "Gold_Reward_MainMenu2"};
  EXPECT_EQ(Events(), events);
  const auto lines = Lines(File("analytics.jsonl"));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0]["call"], "initialize");
  EXPECT_EQ(lines[1]["call"], "connect");
  EXPECT_EQ(lines[2]["call"], "connect");
  for (const auto& line : lines) {
    if (line["call"] == "progression") EXPECT_EQ(line["status"], "Complete");
  }
  EXPECT_EQ(Prefs("get Gold_Reward_MainMenu").out, "2\n");
}

// The player idles into the lava; the end panel shows the match's coins, and the watched
// "2X COINS" adds twice its total, then the next level starts.
TEST_F(AdsScriptTest, DoubleCoinsPaysTwiceTheEndPanelsTotalInEachBuild) {
  for (const char* build : {"controller", "drag"}) {
    SCOPED_TRACE(build);
    ASSERT_EQ(Prefs("reset").exitCode, 0);
    ASSERT_EQ(Prefs("set Coin int 5").exitCode, 0);
    const RunResult run = Run("press StartButton\nwait 40\ndump\npress RewardAd\nframes 5\ndump\n",
                              std::string("--player ") + build);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = Lines(run.out);
    ASSERT_EQ(dumps.size(), 2u);
    const auto& end = dumps[0];
    ASSERT_TRUE(end["end_panel"].get<bool>()) << end.dump();
    const int total = std::stoi(end["labels"]["TotalCoinText"].get<std::string>());
    EXPECT_EQ(total, std::stoi(end["labels"]["CollectedCoinText"].get<std::string>()) +
                         std::stoi(end["labels"]["BonusCoinText"].get<std::string>()));
    EXPECT_GT(total, 0);
    EXPECT_EQ(dumps[1]["coin"].get<int>(), end["coin"].get<int>() + 2 * total);
    EXPECT_EQ(dumps[1]["level"], 1);
    EXPECT_FALSE(dumps[1]["end_panel"].get<bool>());
    EXPECT_EQ(Events(), (std::vector<std::string>{"ContinueButtonRewardAD", "ContinueButtonRewardAD1"}));
    std::filesystem::remove(dir_ + "/data/analytics.jsonl");
  }
}

// The fault switches, from the environment: the first loads fail (and are retried after 2, 4
// ... seconds), so the gift is not ready at first; a failed display and an early close pay nothing.
TEST_F(AdsScriptTest, TheFaultSwitchesShowEveryPathOfTheAdManager) {
  struct Case {
    const char* env;
    const char* script;
    int coin;
  } cases[] = {
      {"CRUMBLE_ADS_DEV_FAIL_LOADS=3", "frames 2\npress GiftButton\nframes 2\ndump\nwait 5\npress GiftButton\nframes 2\ndump\n", 200},
      {"CRUMBLE_ADS_DEV_FAIL_DISPLAY=1", "frames 2\npress GiftButton\nframes 3\npress GiftButton\nframes 2\ndump\n", 200},
      {"CRUMBLE_ADS_DEV_CLOSE_EARLY=1", "frames 2\npress GiftButton\nframes 3\ndump\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env);
    ASSERT_EQ(Prefs("reset").exitCode, 0);
    std::filesystem::remove(dir_ + "/data/ads.jsonl");
    const RunResult run = Run(c.script, "", c.env);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = Lines(run.out);
    EXPECT_EQ(dumps.back()["coin"], c.coin);
    if (dumps.size() == 2) EXPECT_EQ(dumps[0]["coin"], 0) << "not loaded yet";
    std::vector<std::string> calls;
    for (const auto& line : Lines(File("ads.jsonl"))) calls.push_back(line["call"]);
    const auto count = [&](const char* call) { return std::count(calls.begin(), calls.end(), call); };
    if (std::string(c.env).find("LOADS") != std::string::npos) EXPECT_EQ(count("load_failed"), 3);
    if (std::string(c.env).find("DISPLAY") != std::string::npos) EXPECT_EQ(count("display_failed"), 1);
    if (std::string(c.env).find("EARLY") != std::string::npos) EXPECT_EQ(count("closed_early"), 1);
  }
}

// Known values of all four settings, one from a config file and three from the environment:
// none of them appears on stdout (dump), stderr, the log file or the SDK records.
TEST_F(AdsScriptTest, DeploymentSettingsNeverLeaveTheProcess) {
  const std::string sdkKey = "SECRETsdkKEY_" + std::string(73, 'q');
  const std::string interstitial = "abcdef0123456789";
  const std::string rewarded = "9876543210fedcba";
  const std::string attribution = "SECRETATTRIBUTION0123456789ABCDE";
  ASSERT_EQ(sdkKey.size(), 86u);
  ASSERT_EQ(attribution.size(), 32u);
  std::ofstream(dir_ + "/deploy.toml") << "[ads]\nsdk_key = \"" << sdkKey << "\"\n";
  const std::string env = "CRUMBLE_ADS_INTERSTITIAL_UNIT=" + interstitial + " CRUMBLE_ADS_REWARDED_UNIT=" + rewarded +
                          " CRUMBLE_ATTRIBUTION_KEY=" + attribution;
  const RunResult run = Run("frames 2\npress GiftButton\nframes 2\npress StartButton\nwait 40\ndump\n"
                            "press RewardAd\nframes 5\ndump\n",
                            "--config " + dir_ + "/deploy.toml --log-level debug", env);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_FALSE(File("ads.jsonl").empty());
  ASSERT_FALSE(File("analytics.jsonl").empty());
  ASSERT_FALSE(File("crumble.log").empty());
  for (const std::string& secret : {sdkKey, interstitial, rewarded, attribution}) {
    SCOPED_TRACE(secret);
    EXPECT_EQ(run.out.find(secret), std::string::npos);
    EXPECT_EQ(run.err.find(secret), std::string::npos);
    for (const char* file : {"crumble.log", "ads.jsonl", "analytics.jsonl"}) {
      EXPECT_EQ(File(file).find(secret), std::string::npos) << file;
    }
  }
  // The key did reach the ad SDK: it was given one of 86 characters.
  EXPECT_NE(File("ads.jsonl").find("\"key_length\":86"), std::string::npos);

  // A malformed value stops the start with a message naming the setting, not the value.
  const RunResult bad = Run("dump\n", "", "CRUMBLE_ATTRIBUTION_KEY=" + attribution + "x");
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("attribution.key"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("CRUMBLE_ATTRIBUTION_KEY"), std::string::npos) << bad.err;
  EXPECT_EQ(bad.err.find(attribution), std::string::npos) << bad.err;
  EXPECT_TRUE(bad.out.empty());
}

}  // namespace
