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
      {"/nonexistent/script.txt", "cannot read /nonexistent/script.txt"},
      {testing::TempDir(), "it is a directory"},
      {"/dev/zero", "too long for a script: at most 1048576 bytes"},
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
