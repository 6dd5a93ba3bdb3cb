// Scripted sessions played by the real executable: `crumble run SCRIPT`.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenarios/crumble_process.h"

namespace {

// Writes `script` to a file of this test and runs it.
RunResult RunScript(const std::string& script, const std::string& options = "--seed 7") {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  const std::string path = testing::TempDir() + "script_" + test->name() + "_" + std::to_string(getpid()) + ".txt";
  std::ofstream(path) << script;
  RunResult run = RunCrumble("run " + path + " " + options);
  std::remove(path.c_str());
  return run;
}

std::vector<nlohmann::json> Dumps(const RunResult& run) {
  std::vector<nlohmann::json> dumps;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) dumps.push_back(nlohmann::json::parse(line));
  return dumps;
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
  // The coin label counted the coins picked up on the way down; place 9 adds 10 more.
  EXPECT_EQ(end["coin"].get<int>(), std::stoi(end["labels"]["CoinText"].get<std::string>()) + 10);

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
  EXPECT_EQ(RunCrumble("run /nonexistent/script.txt").exitCode, 1);
}

}  // namespace
