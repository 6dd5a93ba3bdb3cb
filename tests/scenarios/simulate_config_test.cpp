// What a simulator run plays with and records: the configuration in every line, stored values
// seeded into every match (--pref), one run per value (--sweep), one match played again
// (--match-seed), and --persist as one player's matches in a row.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenarios/crumble_process.h"

namespace {
namespace fs = std::filesystem;

std::vector<nlohmann::json> JsonLines(const RunResult& run) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

RunResult Simulate(const std::string& args) { return RunCrumble("simulate --log-level error --json " + args); }

// Three matches from level 3 (the rotation gives 3, 4, 5); match 3 played on its own from its
// match seed and level is the same match.
TEST(SimulateConfigTest, AMatchSeedAndLevelPlayThatMatchAgain) {
  for (const char* pilot : {"idle", "autopilot"}) {
    SCOPED_TRACE(pilot);
    const RunResult run = Simulate(std::string("--level 3 --matches 3 --seed 5 --jobs 2 --pilot ") + pilot);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto matches = JsonLines(run);
    ASSERT_EQ(matches.size(), 3u);
    const nlohmann::json& third = matches[2];
    const RunResult again = Simulate("--level " + third["level"].dump() + " --match-seed " +
                                     third["match_seed"].dump() + " --pilot " + pilot);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const auto replayed = JsonLines(again);
    ASSERT_EQ(replayed.size(), 1u);
    EXPECT_EQ(replayed[0]["match_seed"], third["match_seed"]);
    EXPECT_EQ(replayed[0]["state_hash"], third["state_hash"]);
    EXPECT_EQ(replayed[0]["standings"], third["standings"]);
    EXPECT_EQ(replayed[0]["config"]["match_seed"], third["match_seed"]) << "the line says it was a replay";
  }
}

// Every line says what produced it; stored values given with --pref reach every worker's
// matches, an upgrade level as its purchases leave it.
TEST(SimulateConfigTest, LinesRecordTheConfigurationAndPrefsReachEveryWorker) {
  const RunResult plain = Simulate("--level 0 --matches 2 --seed 9 --jobs 2");
  const RunResult upgraded = Simulate("--level 0 --matches 2 --seed 9 --jobs 2 --pref SpeedLevel=20 --pref Coin=500 "
                                      "--pref GetName=1 --pref PlayerName=Tester");
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  ASSERT_EQ(upgraded.exitCode, 0) << upgraded.err;
  const auto before = JsonLines(plain), after = JsonLines(upgraded);
  ASSERT_EQ(before.size(), 2u);
  ASSERT_EQ(after.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(after[i].dump());
    const nlohmann::json& c = after[i]["config"];
    EXPECT_EQ(c["player_build"], "controller");
    EXPECT_EQ(c["pilot"], "autopilot");
    EXPECT_EQ(c["frames_per_second"], 60.0);
    EXPECT_EQ(c["difficulty"], 2);
    EXPECT_EQ(c["pref"], (nlohmann::json{{"SpeedLevel", 20}, {"Coin", 500}, {"GetName", 1}, {"PlayerName", "Tester"}}));
    EXPECT_EQ(c["upgrades"]["SpeedLevel"], 20);
    EXPECT_NEAR(c["upgrades"]["Speed"].get<double>(), 1.9, 1e-4) << "19 purchases of 0.1";
    EXPECT_EQ(before[i]["config"]["upgrades"]["SpeedLevel"], 1);
    EXPECT_EQ(c["assets_hash"], before[i]["config"]["assets_hash"]);
    EXPECT_EQ(c["assets_hash"].get<std::string>().size(), 16u);
    EXPECT_EQ(after[i]["stored"]["SpeedPrice"], 50 + 20 * 19);
    EXPECT_EQ(after[i]["stored"]["Coin"], 500);
    EXPECT_EQ(after[i]["coin_balance_before"], 500);
    bool named = false;
    for (const auto& s : after[i]["standings"]) named = named || (s["is_player"] == true && s["name"] == "Tester");
    EXPECT_TRUE(named);
    EXPECT_EQ(after[i]["match_seed"], before[i]["match_seed"]);
    EXPECT_NE(after[i]["state_hash"], before[i]["state_hash"]) << "a faster player plays another match";
  }
}

// The lines count the jumps and pushes and time every elimination: in the order of the
// standings, the last one on the match's final frame, none for those still standing.
TEST(SimulateConfigTest, LinesTimeEliminationsAndCountJumpsAndPushes) {
  const RunResult run = Simulate("--level 0 --matches 2 --seed 3");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  int playerJumps = 0, botJumps = 0;
  for (const auto& m : JsonLines(run)) {
    SCOPED_TRACE(m.dump());
    playerJumps += m["player_jumps"].get<int>();
    botJumps += m["bot_jumps"].get<int>();
    EXPECT_GE(m["pushes"].get<int>(), 0);
    uint64_t lastTick = 0;
    double lastSeconds = 0.0;
    for (const auto& s : m["standings"]) {
      if (s["place"].is_null()) {
        EXPECT_TRUE(s["tick"].is_null());
        EXPECT_TRUE(s["match_seconds"].is_null());
        continue;
      }
      EXPECT_GE(s["tick"].get<uint64_t>(), lastTick);
      EXPECT_GE(s["match_seconds"].get<double>(), lastSeconds);
      lastTick = s["tick"].get<uint64_t>();
      lastSeconds = s["match_seconds"].get<double>();
    }
    EXPECT_EQ(lastTick, m["frames"].get<uint64_t>()) << "the last elimination ends the match";
    EXPECT_EQ(lastSeconds, m["match_seconds"].get<double>());
  }
  EXPECT_GT(playerJumps, 0);
  EXPECT_GT(botJumps, 0);
}

// A sweep plays the whole plan once per value, value by value, with the same match seeds.
TEST(SimulateConfigTest, ASweepPlaysThePlanOncePerValue) {
  struct Case {
    const char* sweep;
    std::vector<std::string> values;
  } cases[] = {{"Difficult=0,2", {"0", "2"}}, {"SpeedLevel=1:21:10", {"1", "11", "21"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sweep);
    const RunResult run = Simulate(std::string("--level 0 --matches 2 --seed 3 --pilot idle --sweep ") + c.sweep);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = JsonLines(run);
    ASSERT_EQ(lines.size(), 2 * c.values.size());
    const std::string key = std::string(c.sweep).substr(0, std::string(c.sweep).find('='));
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i]["config"]["sweep"], (nlohmann::json{{key, c.values[i / 2]}}));
      EXPECT_EQ(lines[i]["match"], i % 2 + 1);
      EXPECT_EQ(lines[i]["match_seed"], lines[i % 2]["match_seed"]);
    }
  }
  const RunResult difficulty = Simulate("--level 0 --matches 1 --seed 3 --pilot idle --sweep Difficult=0,1");
  const auto lines = JsonLines(difficulty);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["difficulty"], 0);
  EXPECT_EQ(lines[1]["difficulty"], 1);
}

// A tunable set for the run reaches every worker's matches: its declared default plays as the
// files do, another value plays another match, and the lines say which.
TEST(SimulateConfigTest, SetTunablesReachEveryWorker) {
  const std::string args = "--level 0 --matches 2 --seed 3 --pilot idle --jobs 2";
  const RunResult plain = Simulate(args);
  const RunResult swept = Simulate(args + " --sweep bots.speed=3,0");
  const RunResult set = Simulate(args + " --set bots.speed=0");
  for (const RunResult* run : {&plain, &swept, &set}) ASSERT_EQ(run->exitCode, 0) << run->err;
  const auto files = JsonLines(plain), sweep = JsonLines(swept), fixed = JsonLines(set);
  ASSERT_EQ(sweep.size(), 4u);
  ASSERT_EQ(fixed.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(sweep[i]["state_hash"], files[i]["state_hash"]) << "3 is the declared default";
    EXPECT_NE(sweep[i + 2]["state_hash"], files[i]["state_hash"]) << "bots that stand still";
    EXPECT_EQ(fixed[i]["state_hash"], sweep[i + 2]["state_hash"]);
    EXPECT_EQ(fixed[i]["config"]["set"], (nlohmann::json{{"bots.speed", "0"}}));
    EXPECT_NE(fixed[i]["config"]["assets_hash"], files[i]["config"]["assets_hash"]) << "the tunables in force differ";
  }
}

// With --persist the run is one player's matches: each starts from the store as the match
// before left it, coins and level included, and the store keeps the sum.
TEST(SimulateConfigTest, PersistedMatchesAddUpOnTheStore) {
  const fs::path dir = fs::path(testing::TempDir()) / ("crumble_persist_" + std::to_string(getpid()));
  fs::remove_all(dir);
  const std::string data = " --data-dir " + dir.string();
  ASSERT_EQ(RunCrumble("prefs set Coin int 1000" + data).exitCode, 0);
  const RunResult run = Simulate("--persist --level 0 --matches 3 --seed 4 --pilot idle" + data);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto matches = JsonLines(run);
  ASSERT_EQ(matches.size(), 3u);
  int coins = 1000;
  for (size_t i = 0; i < matches.size(); ++i) {
    EXPECT_EQ(matches[i]["level"], i);
    EXPECT_EQ(matches[i]["coin_balance_before"], coins) << "match " << i + 1;
    EXPECT_GT(matches[i]["coin_balance"].get<int>(), coins);
    coins = matches[i]["coin_balance"].get<int>();
  }
  const RunResult stored = RunCrumble("prefs get Coin" + data);
  EXPECT_EQ(stored.out, std::to_string(coins) + "\n");
  fs::remove_all(dir);
}

// Bad values stop the run before any match, naming the flag and what it takes.
TEST(SimulateConfigTest, BadSettingsAreUsageErrorsNamingTheFlag) {
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"--pref Bogus=1", "--pref: \"Bogus\" is not one of the game's stored settings (Coin, Level"},
      {"--pref SpeedLevel=fast", "--pref: SpeedLevel is stored as int and takes a whole number, not \"fast\""},
      {"--pref Coin", "--pref takes KEY=VALUE"},
      {"--sweep Difficult=", "--sweep Difficult takes 1 to 1000 values"},
      {"--sweep Difficult=1,,2", "--sweep Difficult takes 1 to 1000 values"},
      {"--sweep Speed=0:2000:1", "--sweep Speed takes at most 1000 values, not 2001"},
      {"--sweep Speed=5:1:1", "--sweep Speed takes A:B:STEP from A up to B"},
      {"--sweep Speed=1:2:0", "--sweep Speed takes A:B:STEP from A up to B"},
      {"--sweep SpeedLevel=1,x", "--sweep: SpeedLevel is stored as int"},
      {"--sweep Difficult=0,1 --sweep SpeedLevel=1,2", "--sweep is given once"},
      {"--set player.speed=99", "--set: player.speed = 99 is outside [0, 50]"},
      {"--set player.sped=9", "--set: player.sped is not a tunable (player's tunables: speed, jump_force"},
      {"--set nofile.speed=9", "--set: nofile.speed is not a tunable (the tunables files: player, bots"},
      {"--set speed=4", "--set takes FILE.KEY=VALUE"},
      {"--sweep player.speed=1,99", "--sweep: player.speed = 99 is outside [0, 50]"},
      {"--shard 0/4", "--shard takes K/N with N from 1 to 100000 and K from 1 to N, not \"0/4\""},
      {"--shard 5/4", "--shard takes K/N"},
      {"--shard 2", "--shard takes K/N"},
      {"--match-seed 3 --matches 2", "--match-seed plays one match"},
      {"--match-seed -1", "--match-seed takes a whole number"},
      {"--persist --pref Coin=5", "--persist plays one player's matches in a row"},
  };
  for (const Case& c : cases) {
    const RunResult run = Simulate(std::string("--level 0 --pilot idle ") + c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << "\n" << run.err.substr(0, 600);
    EXPECT_TRUE(run.out.empty()) << c.args;
  }
}

}  // namespace
