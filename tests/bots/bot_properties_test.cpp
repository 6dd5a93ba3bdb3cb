/*
 * Checks how a bot's level is picked from a draw r of 0 to 99 and the stored "Difficult"
 * preference, and what the level brings with it. The tests pass r to DrawLevel themselves, so the
 * odds can be checked exactly; the last one lets the profile draw for itself. A profile keeps its
 * first level, so the tests build a new one for each draw and store the preference before drawing.
 */
#include "bots/bot_properties.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>

#include "platform/core/engine.h"
#include "platform/physics/bullet_backend.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"

namespace {
class BotPropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override { PrefsStore::Install(nullptr); }
  void TearDown() override { PrefsStore::Install(nullptr); }

  // With nullopt nothing is written after the reset, which is the case of an absent key.
  static void StoreDifficulty(std::optional<int> difficult) {
    PrefsStore::Install(nullptr);
    if (difficult) PlayerPrefs::SetInt("Difficult", *difficult);
  }
};

using Odds = std::array<int, 6>;  // Idiot, Normal, Super, Smart, Smarter, Genius, in percent

TEST_F(BotPropertiesTest, OddsFollowTheStoredDifficulty) {
  const Odds row2{10, 15, 25, 25, 15, 10};
  const struct {
    std::optional<int> difficult;
    Odds odds;
  } cases[] = {
      {std::nullopt, row2},
      {0, {30, 30, 20, 10, 5, 5}},
      {1, {20, 25, 15, 20, 10, 10}},
      {2, row2},
      {3, row2},
      {5, row2},
      {-1, row2},
      {std::numeric_limits<int>::min(), row2},
  };
  for (const auto& c : cases) {
    Odds counted{};
    // Each r from 0 to 99 is drawn once, so the counts are the percentages themselves and need no
    // tolerance.
    for (int r = 0; r < 100; ++r) {
      StoreDifficulty(c.difficult);
      BotProperties profile;
      const InteligenceLevel level = profile.DrawLevel(r);
      ASSERT_NE(level, InteligenceLevel::None);
      // The level's value less one is the slot, so Idiot counts in slot 0.
      ++counted[static_cast<size_t>(level) - 1];
    }
    EXPECT_EQ(counted, c.odds) << "stored Difficult " << (c.difficult ? std::to_string(*c.difficult) : "absent");
  }
}

TEST_F(BotPropertiesTest, DrawOnAThresholdFallsIntoTheNextLevel) {
  // Thresholds are running sums of the odds. At difficulty 2 Idiot has 10, so r = 9 is its last
  // draw and 10 is already Normal; at difficulty 0 the first five add up to 95, so 94 is the last
  // Smarter.
  const struct {
    int difficult, r;
    InteligenceLevel level;
  } cases[] = {
      {2, 9, InteligenceLevel::Idiot},  {2, 10, InteligenceLevel::Normal}, {0, 29, InteligenceLevel::Idiot},
      {0, 30, InteligenceLevel::Normal}, {0, 99, InteligenceLevel::Genius}, {1, 99, InteligenceLevel::Genius},
      {2, 99, InteligenceLevel::Genius}, {1, 89, InteligenceLevel::Smarter}, {0, 94, InteligenceLevel::Smarter},
  };
  for (const auto& c : cases) {
    StoreDifficulty(c.difficult);
    BotProperties profile;
    EXPECT_EQ(profile.DrawLevel(c.r), c.level) << "difficult " << c.difficult << ", r " << c.r;
  }
}

TEST_F(BotPropertiesTest, EachLevelBringsItsMoveProbabilityAndTactic) {
  const struct {
    int r;  // at difficulty 2
    InteligenceLevel level;
    int moveProbability;
    Tactics tactic;
  } cases[] = {
      {0, InteligenceLevel::Idiot, 0, Tactics::None},
      {10, InteligenceLevel::Normal, 20, Tactics::None},
      {25, InteligenceLevel::Super, 40, Tactics::None},
      {50, InteligenceLevel::Smart, 60, Tactics::ClearLastPlatform},
      {75, InteligenceLevel::Smarter, 80, Tactics::ClearMiddlePlatform},
      {90, InteligenceLevel::Genius, 100, Tactics::StayOnBlocks},
  };
  // Nothing is stored here: an absent key gives the odds of difficulty 2, and each r is the first
  // of its level's band.
  for (const auto& c : cases) {
    BotProperties profile;
    EXPECT_EQ(profile.DrawLevel(c.r), c.level);
    EXPECT_EQ(profile.moveProbability, c.moveProbability) << InteligenceLevelName(c.level);
    EXPECT_EQ(profile.myTactics(), c.tactic) << InteligenceLevelName(c.level);
  }
}

TEST_F(BotPropertiesTest, SecondReadKeepsTheLevelAndDrawsNothing) {
  Engine engine(EngineOptions{.seed = 11, .physics = CreateBulletWorld});
  BotProperties profile;
  const InteligenceLevel first = profile.myInteligenceLevel();
  ASSERT_NE(first, InteligenceLevel::None);

  PlayerPrefs::SetInt("Difficult", 0);  // not read again
  // A copy of the generator taken before the second read: both give the same next number only if
  // the profile drew nothing in between.
  Random before = engine.random();
  EXPECT_EQ(profile.myInteligenceLevel(), first);
  // The r comes from the far end of the scale, so a fresh draw would give another level than the
  // kept one.
  EXPECT_EQ(profile.DrawLevel(first == InteligenceLevel::Genius ? 0 : 99), first);
  EXPECT_EQ(engine.random().Range(0, 1 << 30), before.Range(0, 1 << 30)) << "the generator moved";
}
}  // namespace
