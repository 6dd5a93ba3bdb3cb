// The level rotation: in order up to level 7, then at random, never the same level twice.
#include <gtest/gtest.h>

#include <algorithm>

#include "match/match_scene_fixture.h"
#include "platform/core/log.h"

namespace {

using LevelRotationTest = MatchSceneTest;

// Raises the flag the ad manager raises and runs the frame that consumes it and reloads.
void AdvanceLevel(Engine& engine) {
  GameController::NextlevelIsOkay = true;
  engine.Frame(1.0f / 60.0f);  // the controller advances and asks for the reload
  engine.Frame(1.0f / 60.0f);  // the new scene starts
}

TEST_F(LevelRotationTest, LevelsRunInOrderThenCompletedMakesThemRandom) {
  Load();
  LogCapture log;
  for (int expected = 1; expected <= 7; ++expected) {
    const int loads = engine_.sceneLoads();
    AdvanceLevel(engine_);
    EXPECT_EQ(engine_.sceneLoads(), loads + 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), expected);
    EXPECT_EQ(ActiveLevels(), std::vector<int>{expected});
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(),
                            [&](const LogLine& line) { return line.text == std::to_string(expected); }));
    EXPECT_EQ(PlayerPrefs::GetInt("Completed"), expected == 7 ? 1 : 0) << "at level " << expected;
  }
  std::vector<int> seen(GameController::kLevelCount, 0);
  for (int round = 0; round < 60; ++round) {
    const int before = PlayerPrefs::GetInt("Level");
    AdvanceLevel(engine_);
    const int now = PlayerPrefs::GetInt("Level");
    ASSERT_GE(now, 0);
    ASSERT_LT(now, GameController::kLevelCount);
    EXPECT_NE(now, before);
    EXPECT_EQ(ActiveLevels(), std::vector<int>{now});
    ++seen[static_cast<size_t>(now)];
  }
  for (int level = 0; level < GameController::kLevelCount; ++level) EXPECT_GT(seen[level], 0) << level;
}

TEST_F(LevelRotationTest, RestartResetsTheStandingsForTheNextMatch) {
  Load();
  GameController::statsCounter = 4;
  GameController::stats.push_back(controller().characters[1]);
  Standings::eliminations.push_back({"Bot1", 9, false});
  AdvanceLevel(engine_);
  EXPECT_EQ(GameController::statsCounter, 9);
  EXPECT_TRUE(GameController::stats.empty());
  EXPECT_TRUE(Standings::eliminations.empty());
}

TEST_F(LevelRotationTest, PlayStoresTheFirstLevelOnly) {
  PlayerPrefs::SetInt("Level", 5);
  Load();
  controller().Play();
  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 0);
  EXPECT_EQ(ActiveLevels(), std::vector<int>{5});  // stored only; this scene plays on
}

// The FIRST LEVEL control leads to level 0 at once, from the menu or from a running match, and
// the level after it is level 1.
TEST_F(LevelRotationTest, FirstLevelControlPlaysLevelZeroNow) {
  for (const bool midMatch : {false, true}) {
    SCOPED_TRACE(midMatch ? "during a match" : "in the menu");
    PlayerPrefs::SetInt("Level", 5);
    Load();
    if (midMatch) controller().StartTheGame();
    const int loads = engine_.sceneLoads();
    ASSERT_TRUE(PressButton("FirstLevelButton"));
    engine_.Frame(1.0f / 60.0f);  // the reload
    engine_.Frame(1.0f / 60.0f);  // the new scene starts
    EXPECT_EQ(engine_.sceneLoads(), loads + 1);
    EXPECT_EQ(ActiveLevels(), std::vector<int>{0});
    EXPECT_FALSE(GameController::gameStarted) << "the new scene waits for its countdown";
    AdvanceLevel(engine_);
    EXPECT_EQ(ActiveLevels(), std::vector<int>{1});
  }
}

// A stored level that names no level would leave every level hidden: it plays level 0 instead.
TEST_F(LevelRotationTest, AStoredLevelOutOfRangePlaysLevelZeroWithAWarning) {
  for (const int stored : {-1, 8, 99}) {
    SCOPED_TRACE(stored);
    PrefsStore::Install(nullptr);
    PlayerPrefs::SetInt("Level", stored);
    LogCapture log;
    Load();
    EXPECT_EQ(ActiveLevels(), std::vector<int>{0});
    EXPECT_TRUE(log.Contains("stored Level " + std::to_string(stored)));
    EXPECT_EQ(PlayerPrefs::GetInt("Completed"), stored > 6 ? 1 : 0) << "as the stored value says";
    PlayerPrefs::SetInt("Completed", 0);
    AdvanceLevel(engine_);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1);

    PlayerPrefs::SetInt("Level", stored);
    PlayerPrefs::SetInt("Completed", 1);
    for (int round = 0; round < 20; ++round) {
      PlayerPrefs::SetInt("Level", stored);
      AdvanceLevel(engine_);
      EXPECT_NE(PlayerPrefs::GetInt("Level"), 0);
      EXPECT_GE(PlayerPrefs::GetInt("Level"), 1);
      EXPECT_LT(PlayerPrefs::GetInt("Level"), GameController::kLevelCount);
    }
  }
}

}  // namespace
