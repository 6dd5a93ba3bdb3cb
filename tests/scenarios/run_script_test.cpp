// Scripted sessions played by the real executable: `crumble run SCRIPT`.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenarios/run_script.h"

namespace {

// A held arrow key steers a script's player as it steers the window's: it makes the drag the
// pointer would, so the player runs, in both builds; letting go stops it.
TEST(RunScriptTest, HeldArrowKeysSteerThePlayerAsInTheWindow) {
  for (const char* build : {"controller", "drag"}) {
    const RunResult run = RunScript(R"(press StartButton
wait 3.2
dump
keydown Right
frames 40
keyup Right
dump
frames 30
dump
)",
                                    std::string("--seed 7 --player ") + build);
    ASSERT_EQ(run.exitCode, 0) << build << run.err;
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 3u) << run.out;
    const auto flat = [](const nlohmann::json& a, const nlohmann::json& b) {
      return std::hypot(b["player"][0].get<double>() - a["player"][0].get<double>(),
                        b["player"][2].get<double>() - a["player"][2].get<double>());
    };
    EXPECT_GT(flat(dumps[0], dumps[1]), 1.0) << build << ": Right held for 40 frames did not run the player";
    EXPECT_LT(flat(dumps[1], dumps[2]), 1.0) << build << ": the player ran on after the key was let go";
  }
}

// Nobody steers: the start control starts the match, the player drops into the lava, and the
// end panel's control leads through the interstitial into the next level.
TEST(RunScriptTest, AScriptPlaysAMatchThroughTheEndPanelIntoTheNextLevel) {
  const RunResult run = RunScript(R"(# one idle match
dump
press StartButton
wait 4        # the countdown
dump
wait 30
dump
press NextLevel
frames 5
dump
)");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto dumps = Dumps(run);
  ASSERT_EQ(dumps.size(), 4u) << run.out;
  const auto& menu = dumps[0];
  EXPECT_EQ(menu["line"], 2);
  EXPECT_FALSE(menu["game_started"].get<bool>());
  EXPECT_EQ(menu["level"], 0);
  EXPECT_EQ(menu["labels"]["NameLabel"], menu["player_name"]);
  EXPECT_FALSE(menu["player"].is_null());

  EXPECT_TRUE(dumps[1]["game_started"].get<bool>());
  const auto& end = dumps[2];
  EXPECT_FALSE(end["game_started"].get<bool>());
  EXPECT_TRUE(end["end_panel"].get<bool>());
  EXPECT_EQ(end["labels"]["StatText"], "9") << "the idle player is the first to fall";
  // The balance on screen is the stored one, place 9's 10 coins included, on the end card too.
  EXPECT_EQ(end["coin"].get<int>(), std::stoi(end["labels"]["CoinText"].get<std::string>()));
  EXPECT_EQ(end["coin"].get<int>(), std::stoi(end["labels"]["EndCoinText"].get<std::string>()));
  EXPECT_GE(end["coin"].get<int>(), 10);

  const auto& next = dumps[3];
  EXPECT_EQ(next["level"], 1);
  EXPECT_FALSE(next["end_panel"].get<bool>());
  EXPECT_EQ(next["stats_counter"], 9);
}

TEST(RunScriptTest, AStepThatCannotBeDoneStopsTheRunAtItsLine) {
  const RunResult run = RunScript("dump\npress NextLevel\ndump\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(":2: no active, interactable button named \"NextLevel\""), std::string::npos) << run.err;
  EXPECT_EQ(Dumps(run).size(), 1u) << "the steps before it ran";
}

TEST(RunScriptTest, AMalformedScriptIsRefusedBeforeAnythingRuns) {
  for (const char* script : {"dump\nwait soon\n", "dump\nfly 3\n", "dump\ndown 10\n", "dump\nkeydown Banana\n",
                             "dump\nframes 2.5\n", "dump\nup now\n", "dump\npress\n"}) {
    const RunResult run = RunScript(script);
    EXPECT_EQ(run.exitCode, 2) << script;
    EXPECT_NE(run.err.find(":2: "), std::string::npos) << script << run.err;
    EXPECT_TRUE(run.out.empty()) << script;
  }
  for (const char* options : {"", "a.txt b.txt", "--bogus"}) {
    const RunResult run = RunCrumble(std::string("run ") + options);
    EXPECT_EQ(run.exitCode, 2) << options;
    EXPECT_NE(run.err.find("usage: crumble run"), std::string::npos) << options;
  }
  const RunResult tooMany = RunScript("frames 1000000000\n");
  EXPECT_EQ(tooMany.exitCode, 2);
  EXPECT_NE(tooMany.err.find("frames takes a whole number from 0 to 86400"), std::string::npos) << tooMany.err;
}

// A script that cannot be read whole is an error that runs nothing: a missing file, a folder,
// an endless device, a file past the size limit.
TEST(RunScriptTest, AScriptThatCannotBeReadIsAFailure) {
  const std::string big = testing::TempDir() + "big_script_" + std::to_string(getpid()) + ".txt";
  {
    std::ofstream out(big);
    for (int i = 0; i < 200000; ++i) out << "frames 0\n";  // 1.8 MB
  }
  const struct {
    std::string path;
    const char* message;
  } cases[] = {
      {"/nonexistent/script.txt", "/nonexistent/script.txt: cannot be read"},
      {testing::TempDir(), "is a directory, not a regular file"},
      {"/dev/zero", "/dev/zero is a device, not a regular file"},
      {big, "too long for a script"},
  };
  for (const auto& c : cases) {
    const RunResult run = RunCrumble("run " + c.path);
    EXPECT_EQ(run.exitCode, 1) << c.path;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.path << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << c.path;
  }
  std::remove(big.c_str());
}

}  // namespace

// A player with coins on a fresh store shops for two animals, closes the shop and plays: the
// dump shows the shop's labels and the stored keys the purchases changed, the character wears
// the choice at once and again in the next session, and `crumble prefs list` holds the keys.
TEST(RunScriptTest, AShopScriptBuysAndSelectsForTwoAnimalsAndThePlayerWearsThem) {
  char dir[] = "/tmp/crumble-shop-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string data = std::string(" --data-dir ") + dir;
  ASSERT_EQ(RunCrumble("prefs set Coin int 500" + data).exitCode, 0);
  const RunResult run = RunScript(R"(press ShopButton
press AnimalSelect1
press SkinsTab
press SkinBuy3          # the cat's skin 3, 100 coins
press FacesTab
press FaceBuy2          # face 2 for every animal, 50 coins
dump
press AnimalTab
press AnimalSelect2
press SkinsTab
press SkinBuy1          # the bear's skin 1, 50 coins
press SkinPreview4      # tried on, not bought
press FacesTab
press FaceSelect2       # owned already: selected for the bear
press CloseShop
press StartButton
wait 4
dump
)", "--persist --seed 7" + data);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto dumps = Dumps(run);
  ASSERT_EQ(dumps.size(), 2u);

  const nlohmann::json& shop = dumps[0];
  EXPECT_EQ(shop["coin"], 350);
  EXPECT_EQ(shop["labels"]["FacePrice2"], "50");
  EXPECT_EQ(shop["labels"]["FaceSelectText2"], "Selected");
  EXPECT_EQ(shop["labels"]["FaceSelectText0"], "Select");
  const nlohmann::json& bought = shop["stored_changes"];
  EXPECT_EQ(bought["1Bought3"], 1);
  EXPECT_EQ(bought["BoughtFace2"], 1);
  EXPECT_EQ(bought["CurrentSelectedCatSkin"], 3);
  EXPECT_EQ(bought["CurrentSelectedCatFace"], 2);
  EXPECT_EQ(bought["Coin"], 350);
  EXPECT_FALSE(bought.contains("0Bought3"));

  const nlohmann::json& match = dumps[1];
  EXPECT_TRUE(match["game_started"].get<bool>());
  EXPECT_EQ(match["coin"], 300);
  EXPECT_EQ(match["player_look"], (nlohmann::json{{"animal", "Bear"}, {"skin", "BearMidnight"}, {"face", "Face_Sleepy"}}));
  EXPECT_EQ(match["stored_changes"]["CurrentSelectedBearSkin"], 1) << "the preview of skin 4 stored nothing";
  EXPECT_EQ(match["stored_changes"]["AnimalType"], 2);

  const RunResult next = RunScript("dump\n", "--persist --seed 8" + data);
  ASSERT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(Dumps(next).at(0)["player_look"], match["player_look"]) << "the next session wears the same";
  EXPECT_TRUE(Dumps(next).at(0)["stored_changes"].empty());

  const RunResult list = RunCrumble("prefs list" + data);
  for (const char* line : {"1Bought3 int 1", "2Bought1 int 1", "BoughtFace2 int 1", "CurrentSelectedBearFace int 2",
                           "CurrentSelectedCatSkin int 3", "AnimalType int 2", "Coin int 300"}) {
    EXPECT_NE(list.out.find(line), std::string::npos) << line << "\n" << list.out;
  }
  EXPECT_EQ(list.out.find("2Bought4"), std::string::npos);
  std::filesystem::remove_all(dir);
}
