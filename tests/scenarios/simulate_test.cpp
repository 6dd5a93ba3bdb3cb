// Whole matches played headless by the real executable: `crumble simulate`.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

RunResult Simulate(const std::string& args) {
  const std::string errFile = testing::TempDir() + "simulate_stderr.txt";
  const std::string command = std::string(CRUMBLE_BINARY) + " simulate --log-level error " + args + " 2>" + errFile;
  RunResult run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errFile);
  std::stringstream text;
  text << err.rdbuf();
  run.err = text.str();
  return run;
}

std::vector<nlohmann::json> Matches(const RunResult& run) {
  std::vector<nlohmann::json> matches;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) matches.push_back(nlohmann::json::parse(line));
  return matches;
}

// The standings of one match add up: eliminated characters first with places counting down
// from 9, then those still standing; the player's bonus and coins reach the stored balance.
void ExpectMatchAddsUp(const nlohmann::json& m) {
  SCOPED_TRACE(m.dump());
  EXPECT_TRUE(m["ended"].get<bool>());
  const auto& standings = m["standings"];
  ASSERT_EQ(standings.size(), 9u);
  int expectedPlace = 9;
  bool standingSeen = false;
  int players = 0;
  for (const auto& s : standings) {
    players += s["is_player"].get<bool>() ? 1 : 0;
    if (s["place"].is_null()) {
      standingSeen = true;
      continue;
    }
    EXPECT_FALSE(standingSeen) << "an eliminated character after one still standing";
    EXPECT_EQ(s["place"].get<int>(), expectedPlace--);
  }
  EXPECT_EQ(players, 1);
  ASSERT_FALSE(m["player_place"].is_null());
  const int place = m["player_place"].get<int>();
  EXPECT_GE(place, 1);
  EXPECT_LE(place, 9);
  EXPECT_EQ(m["place_bonus"].get<int>(), 100 - 10 * place);
  EXPECT_EQ(m["coin_balance"].get<int>(),
            m["coin_balance_before"].get<int>() + m["place_bonus"].get<int>() + m["player_coins_picked"].get<int>());
  EXPECT_GT(m["tiles_total"].get<int>(), 0);
  EXPECT_GE(m["tiles_removed"].get<int>(), 0);
  EXPECT_LE(m["tiles_removed"].get<int>(), m["tiles_total"].get<int>());
  EXPECT_GT(m["match_seconds"].get<float>(), 0.0f);
}

class SimulateBuildTest : public testing::TestWithParam<const char*> {};

TEST_P(SimulateBuildTest, ThreeMatchesInARowAddUpAndReplayExactly) {
  const std::string args = std::string("--level 0 --matches 3 --seed 7 --json --player ") + GetParam();
  const RunResult first = Simulate(args);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const auto matches = Matches(first);
  ASSERT_EQ(matches.size(), 3u) << first.out;
  for (size_t i = 0; i < matches.size(); ++i) {
    ExpectMatchAddsUp(matches[i]);
    EXPECT_EQ(matches[i]["level"].get<int>(), static_cast<int>(i)) << "levels are played in order";
    EXPECT_EQ(matches[i]["player_build"], GetParam());
    EXPECT_EQ(matches[i]["seed"].get<uint64_t>(), 7u);
    if (i > 0) EXPECT_EQ(matches[i]["coin_balance_before"], matches[i - 1]["coin_balance"]);
  }
  EXPECT_EQ(matches[0]["coin_balance_before"].get<int>(), 0) << "a fresh store, not the player's";

  const RunResult second = Simulate(args);
  ASSERT_EQ(second.exitCode, 0) << second.err;
  const auto again = Matches(second);
  ASSERT_EQ(again.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(again[i]["state_hash"], matches[i]["state_hash"]) << "match " << i;
    EXPECT_EQ(again[i]["standings"], matches[i]["standings"]) << "match " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, SimulateBuildTest, testing::Values("controller", "drag"));

// Nobody steers: the player waits on the start platform until it breaks (the drag-steered build
// breaks it as the match begins), then drops from floor to floor into the lava.
TEST(SimulateIdleTest, AnIdlePlayerFallsFloorByFloorIntoTheLava) {
  const RunResult run = Simulate("--level 0 --matches 1 --seed 3 --json --pilot idle --player drag");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto matches = Matches(run);
  ASSERT_EQ(matches.size(), 1u);
  const auto& m = matches[0];
  ExpectMatchAddsUp(m);
  bool eliminated = false;
  for (const auto& s : m["standings"]) eliminated = eliminated || (s["is_player"].get<bool>() && !s["place"].is_null());
  EXPECT_TRUE(eliminated) << "the idle player ends in the lava";

  // Level 0 has two floors below its start platform.
  EXPECT_EQ(m["player_floors"], (nlohmann::json{"StartPlatform", "Floor0", "Floor1"}));
}

TEST(SimulateArgumentsTest, BadArgumentsAreUsageErrors) {
  for (const char* args : {"--level 12", "--level -1", "--matches 0", "--matches many", "--bogus", "--player cat",
                           "--pilot sleepy", "--frames-per-second 0", "--max-seconds -5", "--level"}) {
    const RunResult run = Simulate(args);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_NE(run.err.find("usage: crumble simulate"), std::string::npos) << args << "\n" << run.err;
    EXPECT_TRUE(run.out.empty()) << args;
  }
}

TEST(SimulateArgumentsTest, AMatchThatRunsOverTheLimitStopsWithAnError) {
  const RunResult run = Simulate("--level 0 --matches 2 --seed 7 --max-seconds 2 --json");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("had not ended after 2 s"), std::string::npos) << run.err;
  const auto matches = Matches(run);
  ASSERT_EQ(matches.size(), 1u) << "it stops at the stuck match";
  EXPECT_FALSE(matches[0]["ended"].get<bool>());
}

}  // namespace
