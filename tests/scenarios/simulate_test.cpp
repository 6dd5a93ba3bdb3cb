// Whole matches played headless by the real executable: `crumble simulate`.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenarios/crumble_process.h"

namespace {

// `logOption` comes before the command's own arguments; empty: simulate's own default.
RunResult Simulate(const std::string& args, const std::string& logOption = "--log-level error") {
  return RunCrumble("simulate " + logOption + " " + args);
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
    // Every match starts from the run's store, whatever the matches before it won.
    EXPECT_EQ(matches[i]["coin_balance_before"].get<int>(), 0) << "a fresh store, not the player's";
    if (i > 0) {
      EXPECT_NE(matches[i]["match_seed"], matches[i - 1]["match_seed"]);
    }
  }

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

// Nobody steers: the player waits on the start platform until it breaks, 1.2 s into the
// match (whichever build: the start platform breaks as the match begins), then drops from
// floor to floor, each tile it lands on breaking under it, into the lava.
TEST_P(SimulateBuildTest, AnIdlePlayerFallsFloorByFloorIntoTheLava) {
  const RunResult run = Simulate(std::string("--level 0 --matches 1 --seed 3 --json --pilot idle --player ") + GetParam());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto matches = Matches(run);
  ASSERT_EQ(matches.size(), 1u);
  const auto& m = matches[0];
  ExpectMatchAddsUp(m);
  bool eliminated = false;
  for (const auto& s : m["standings"]) eliminated = eliminated || (s["is_player"].get<bool>() && !s["place"].is_null());
  EXPECT_TRUE(eliminated) << "the idle player ends in the lava";

  // Level 0 has two floors below its start platform.
  const auto& floors = m["player_floors"];
  ASSERT_EQ(floors.size(), 3u) << floors.dump();
  const char* expected[] = {"StartPlatform", "Floor0", "Floor1"};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(floors[i]["floor"], expected[i]) << floors.dump();
  EXPECT_EQ(floors[0]["match_seconds"].get<double>(), 0.0) << "on the platform before the match";
  EXPECT_GE(floors[1]["match_seconds"].get<double>(), 1.2) << "left the platform before it broke";
  EXPECT_GT(floors[2]["match_seconds"].get<double>(), floors[1]["match_seconds"].get<double>());
  EXPECT_GT(m["match_seconds"].get<double>(), floors[2]["match_seconds"].get<double>());
}

// The autopilot plays sensibly in either build, whose turning and jumping differ: over two
// rounds of the eight levels it places in the upper half and wins some matches (a careless
// pilot that runs off edges, or leaps into holes, lands near the bottom of the standings).
TEST_P(SimulateBuildTest, TheAutopilotPlacesInTheUpperHalfOnEveryLevel) {
  const RunResult run = Simulate(std::string("--level 0 --matches 16 --seed 7 --json --player ") + GetParam());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto matches = Matches(run);
  ASSERT_EQ(matches.size(), 16u);
  int placeSum = 0;
  int wins = 0;
  for (const auto& m : matches) {
    ExpectMatchAddsUp(m);
    placeSum += m["player_place"].get<int>();
    wins += m["player_place"].get<int>() == 1 ? 1 : 0;
  }
  // Bots that keep their footing turn at every edge and last; an idle player averages 8.6.
  // Wins are the noisier figure (2 to 6 of 16 across seeds), so the bar sits below the lowest seen.
  EXPECT_LE(placeSum, 72) << "an average place of 4.5 or better";
  EXPECT_GE(wins, 2);
}

TEST(SimulateArgumentsTest, BadArgumentsAreUsageErrors) {
  for (const char* args : {"--level 12", "--level -1", "--matches 0", "--matches many", "--bogus", "--player cat",
                           "--pilot sleepy", "--frames-per-second 0", "--max-seconds -5", "--level", "--jobs 0",
                           "--jobs -3", "--jobs 100000", "--jobs many", "--jobs", "--match-timeout 0", "--difficulty 3",
                           "--persist --jobs 2"}) {
    const RunResult run = Simulate(args);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_NE(run.err.find("usage: crumble simulate"), std::string::npos) << args << "\n" << run.err;
    EXPECT_TRUE(run.out.empty()) << args;
  }
}

// The game writes "Jumped" on every frame the player runs on open floor; a simulation keeps
// its stderr to errors unless the log level is asked for.
TEST(SimulateLogTest, StderrShowsErrorsOnlyUnlessALevelIsGiven) {
  const std::string args = "--level 0 --matches 1 --seed 7 --json";
  const RunResult quiet = Simulate(args, "");
  ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(quiet.err.find("Jumped"), std::string::npos) << quiet.err.substr(0, 400);
  const RunResult chatty = Simulate(args, "--log-level warning");
  ASSERT_EQ(chatty.exitCode, 0) << chatty.err;
  EXPECT_NE(chatty.err.find("[warning] Jumped"), std::string::npos);
  EXPECT_EQ(chatty.out, quiet.out) << "the log level changes nothing in the play";
}

// A match over the limit is reported with what it came to, named with its seed; the other
// matches are still played and the run fails.
// A run without --seed says which seed it drew, and that seed plays the same run again.
TEST(SimulateSeedTest, ADrawnSeedIsPrintedAndReplaysTheRun) {
  const RunResult drawn = Simulate("--level 0 --matches 2 --pilot idle");
  ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
  std::smatch found;
  ASSERT_TRUE(std::regex_search(drawn.out, found, std::regex("^seed ([0-9]+) \\(drawn; --seed \\1 plays this run again\\)\n")))
      << drawn.out;
  const RunResult again = Simulate("--level 0 --matches 2 --pilot idle --seed " + found[1].str());
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(drawn.out.substr(found[0].length()), again.out);
  EXPECT_EQ(again.out.find("seed " + found[1].str()), std::string::npos) << "a given seed is not repeated";
  // One of a thing is singular.
  EXPECT_EQ(again.out.find(" 1 coins"), std::string::npos) << again.out;
}

TEST(SimulateArgumentsTest, AMatchThatRunsOverTheLimitIsReportedAndTheRunFails) {
  const RunResult run = Simulate("--level 0 --matches 2 --seed 7 --max-seconds 2 --json");
  EXPECT_EQ(run.exitCode, 1);
  const auto matches = Matches(run);
  ASSERT_EQ(matches.size(), 2u);
  for (const auto& m : matches) {
    EXPECT_FALSE(m["ended"].get<bool>());
    const std::string line = "match " + m["match"].dump() + " (seed " + m["match_seed"].dump() +
                             "): the match had not ended after 2 s";
    EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
  }
}

#ifndef __EMSCRIPTEN__
// SDL and its sound mixer bring some fifty shared libraries; a headless run starts without them
// (the dynamic loader names every file it loads).
TEST(SimulateStartTest, AHeadlessRunLoadsNeitherSdlNorItsMixer) {
  const RunResult run = RunShell("LD_DEBUG=files " + std::string(CRUMBLE_BINARY) +
                                 " simulate --log-level error --matches 1 --level 0 --seed 1");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_NE(run.err.find("file=libc.so.6"), std::string::npos) << "the loader said nothing";
  EXPECT_EQ(run.err.find("file=libSDL2"), std::string::npos);
}
#endif

}  // namespace
