// The plan of a simulator run: each match's seed and start follow from the run and the match
// number alone.
#include <gtest/gtest.h>

#include <set>

#include "app/match_plan.h"
#include "app/report/headless_browser.h"

namespace {

TEST(MatchPlanTest, SeedsDifferPerMatchAndPerRun) {
  std::set<uint64_t> seeds;
  for (uint64_t run : {0ull, 1ull, 2ull}) {
    for (int match = 1; match <= 100; ++match) seeds.insert(MatchSeed(run, match));
  }
  EXPECT_EQ(seeds.size(), 300u) << "neighbouring runs and matches share no seed";
  EXPECT_EQ(MatchSeed(7, 3), MatchSeed(7, 3));
}

// In order from the first level until level 7 has been played, then drawn, never the same
// level twice running; a run that starts completed draws from its second match on.
TEST(MatchPlanTest, LevelsFollowTheGamesRotation) {
  struct Case {
    int firstLevel;
    bool completed;
  } cases[] = {{0, false}, {5, false}, {3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstLevel);
    const auto plan = PlanMatches({.runSeed = 9, .matches = 40, .firstLevel = c.firstLevel, .completed = c.completed,
                                   .coins = 250, .difficulty = 1});
    ASSERT_EQ(plan.size(), 40u);
    bool completed = c.completed;
    for (size_t i = 0; i < plan.size(); ++i) {
      EXPECT_EQ(plan[i].match, static_cast<int>(i) + 1);
      EXPECT_EQ(plan[i].coins, 250) << "every match starts with the run's coins";
      EXPECT_EQ(plan[i].difficulty, 1);
      EXPECT_EQ(plan[i].completed, completed);
      EXPECT_GE(plan[i].level, 0);
      EXPECT_LE(plan[i].level, 7);
      if (i == 0) EXPECT_EQ(plan[i].level, c.firstLevel);
      if (i > 0 && !completed) EXPECT_EQ(plan[i].level, plan[i - 1].level + 1);
      if (i > 0 && completed) EXPECT_NE(plan[i].level, plan[i - 1].level);
      completed = completed || plan[i].level == 7;
    }
  }
}

TEST(MatchPlanTest, HoldLevelKeepsTheFirstLevel) {
  for (const MatchStart& start : PlanMatches({.runSeed = 1, .matches = 12, .firstLevel = 7, .holdLevel = true})) {
    EXPECT_EQ(start.level, 7);
  }
}

TEST(HeadlessBrowserTest, Base64DecodesAndRefusesWhatIsNotBase64) {
  std::string bytes;
  ASSERT_TRUE(DecodeBase64("aGV4IHRp\nbGVz", bytes));
  EXPECT_EQ(bytes, "hex tiles");
  ASSERT_TRUE(DecodeBase64("Y29pbg==", bytes));
  EXPECT_EQ(bytes, "coin");
  EXPECT_FALSE(DecodeBase64("Y29p*bg==", bytes));
  EXPECT_FALSE(DecodeBase64("Y2==9pbg", bytes)) << "nothing after the padding";
}

}  // namespace
