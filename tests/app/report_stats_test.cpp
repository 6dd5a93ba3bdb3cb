// The report's arithmetic: intervals, differences, quantiles, matches to save up a price, and
// the grouping of lines by the configuration that played them.
#include <gtest/gtest.h>

#include <cmath>

#include "app/report/configurations.h"
#include "app/report/economy.h"
#include "app/report/interval.h"

namespace {
using nlohmann::json;

// A Wilson interval keeps some width at the extremes, where the plain normal one shrinks to
// nothing: 0 of 10 still reaches up to 0.2775, and 10 of 10 mirrors it down to 0.7225.
TEST(ReportStatsTest, SharesHaveWilsonIntervalsInsideZeroToOne) {
  struct Case {
    long long hits, count;
    double low, high;
  } cases[] = {{0, 10, 0.0, 0.2775}, {5, 10, 0.2366, 0.7634}, {10, 10, 0.7225, 1.0}, {27, 100, 0.1927, 0.3643}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hits) + " of " + std::to_string(c.count));
    const Interval share = ShareInterval(c.hits, c.count);
    // The value is the raw share, not the middle of the interval: 27 of 100 gives 0.27, while its
    // bounds centre on about 0.2785.
    EXPECT_DOUBLE_EQ(share.value, static_cast<double>(c.hits) / static_cast<double>(c.count));
    EXPECT_NEAR(share.low, c.low, 1e-4);
    EXPECT_NEAR(share.high, c.high, 1e-4);
  }
  EXPECT_EQ(ShareInterval(0, 0).count, 0) << "no matches, no share";
}

TEST(ReportStatsTest, MeansQuantilesAndRatios) {
  Sample sample;
  for (int v = 1; v <= 10; ++v) sample.Add(v);
  const Interval mean = sample.MeanInterval();
  EXPECT_DOUBLE_EQ(mean.value, 5.5);
  // 3.02765 is the sample deviation of 1 to 10, with n - 1 in the divisor: the square root of 82.5
  // / 9. The half width comes to about 1.88.
  EXPECT_NEAR(mean.halfWidth, 1.96 * 3.02765 / std::sqrt(10.0), 1e-3);
  // Quantiles interpolate between sorted values: 0.9 * (10 - 1) = 8.1, so the result lies a tenth
  // of the way from 9 to 10.
  EXPECT_NEAR(sample.Quantile(0.9), 9.1, 1e-9);
  EXPECT_DOUBLE_EQ(sample.Quantile(0.0), 1.0);
  EXPECT_DOUBLE_EQ(Sample().Quantile(0.9), 0.0);
  Sample one;
  one.Add(4.0);
  // A single value has no spread to estimate, so its half width is 0; the count has to tell this
  // apart from a precise mean.
  EXPECT_DOUBLE_EQ(one.MeanInterval().halfWidth, 0.0);

  // Coins per minute is the coins over the minutes, not the mean of each match's rate.
  const Interval rate = RatioInterval({10, 30}, {0.1, 1.0});
  // 40 coins over 1.1 minutes is about 36.4 a minute; averaging the two matches' rates, 100 and
  // 30, would give 65.
  EXPECT_NEAR(rate.value, 40.0 / 1.1, 1e-9);
  EXPECT_GT(rate.halfWidth, 0.0);
  EXPECT_EQ(RatioInterval({}, {}).count, 0);
}

// The difference is b minus a, and the half widths combine as the root of their summed squares. In
// the first row 0.3 and 0.4 give 0.5, less than the difference of 1.0, so zero is excluded; in the
// second 0.6 and 0.8 give 1.0, more than 0.5, so it is not.
TEST(ReportStatsTest, ADifferenceCountsWhenItsIntervalExcludesZero) {
  struct Case {
    Interval a, b;
    double value;
    bool excludesZero;
  } cases[] = {
      {{.value = 3.0, .halfWidth = 0.3, .count = 400}, {.value = 4.0, .halfWidth = 0.4, .count = 400}, 1.0, true},
      {{.value = 3.0, .halfWidth = 0.6, .count = 400}, {.value = 3.5, .halfWidth = 0.8, .count = 400}, 0.5, false},
      {{.value = 0.27, .halfWidth = 0.04, .count = 400}, {.value = 0.14, .halfWidth = 0.03, .count = 400}, -0.13, true},
      // One match each: no interval to speak of, so never "excludes zero".
      {{.value = 3.0, .count = 1}, {.value = 9.0, .count = 1}, 6.0, false},
  };
  for (const Case& c : cases) {
    const Difference d = Compare(c.a, c.b);
    EXPECT_NEAR(d.value, c.value, 1e-12);
    EXPECT_NEAR(d.halfWidth, std::hypot(c.a.halfWidth, c.b.halfWidth), 1e-12);
    EXPECT_EQ(d.excludesZero, c.excludesZero) << c.value;
  }
}

// Matches round up, as 43.7 matches do not yet pay for 4370. A price of 0 needs none even when
// nothing is earned, while -1 means that the price is never reached.
TEST(ReportStatsTest, MatchesToSaveUpAPrice) {
  struct Case {
    long long price;
    double perMatch;
    long long matches;
  } cases[] = {{4370, 100.0, 44}, {4000, 100.0, 40}, {40, 300.0, 1}, {0, 0.0, 0}, {50, 0.0, -1}, {50, -3.0, -1}};
  for (const Case& c : cases) EXPECT_EQ(MatchesFor(c.price, c.perMatch), c.matches) << c.price << " at " << c.perMatch;
}

LoggedMatch Line(const std::string& file, json config) {
  LoggedMatch m;
  m.file = file;
  m.config = std::move(config);
  // Taken from the member because `config` has been moved from. Object keys are kept sorted, so
  // equal configurations give equal text whatever order they were built in.
  m.configKey = m.config.dump();
  return m;
}

// A full configuration with `changes` merged in key by key: a patch that sets only SpeedLevel
// under "upgrades" leaves PowerLevel and BoostLevel at 1.
json Config(json changes) {
  json c = {{"player_build", "controller"}, {"pilot", "autopilot"}, {"difficulty", 2},
            {"assets_hash", "00112233aabbccdd"}, {"pref", json::object()}, {"set", json::object()},
            {"upgrades", {{"SpeedLevel", 1}, {"PowerLevel", 1}, {"BoostLevel", 1}}}};
  // `Config({})` passes a null value, not an empty object, and merging a null patch would replace
  // the whole configuration with null.
  if (changes.is_object()) c.merge_patch(changes);
  return c;
}

// Labels name what tells a configuration from the others; one configuration's lines from many
// files (shards) are one group; same label, other assets: kept apart with a warning.
TEST(ReportStatsTest, LinesGroupByTheirWholeConfiguration) {
  // Labels and sizes run in parallel, in the order in which each configuration first appears:
  // lines a, b, a give sizes 2 and 1. A label has "SpeedLevel=20" where a pref sets the level and
  // "SpeedLevel 1" where only the upgrades show it.
  struct Case {
    const char* name;
    std::vector<LoggedMatch> lines;
    std::vector<std::string> labels;
    std::vector<size_t> sizes;
    size_t warnings;
  } cases[] = {
      {"one run in shards",
       {Line("1.jsonl", Config({})), Line("2.jsonl", Config({})), Line("3.jsonl", Config({}))},
       {"controller, autopilot"}, {3}, 0},
      {"a sweep",
       {Line("s.jsonl", Config({{"pref", {{"SpeedLevel", 1}}}, {"sweep", {{"SpeedLevel", "1"}}}})),
        Line("s.jsonl", Config({{"pref", {{"SpeedLevel", 20}}}, {"sweep", {{"SpeedLevel", "20"}}},
                                {"upgrades", {{"SpeedLevel", 20}}}}))},
       {"controller, autopilot, SpeedLevel=1", "controller, autopilot, SpeedLevel=20"}, {1, 1}, 0},
      {"an upgrade against none",
       {Line("a.jsonl", Config({})), Line("b.jsonl", Config({{"pref", {{"SpeedLevel", 20}}}, {"upgrades", {{"SpeedLevel", 20}}}}))},
       {"controller, autopilot, SpeedLevel 1", "controller, autopilot, SpeedLevel=20"}, {1, 1}, 0},
      {"builds, pilots and difficulties",
       {Line("a.jsonl", Config({})), Line("b.jsonl", Config({{"pilot", "idle"}, {"difficulty", 0}})),
        Line("a.jsonl", Config({}))},
       {"controller, autopilot, Difficult 2", "controller, idle, Difficult 0"}, {2, 1}, 0},
      {"other assets under one label",
       {Line("old.jsonl", Config({{"assets_hash", "ffffffff00000000"}})), Line("new.jsonl", Config({}))},
       {"controller, autopilot (assets ffffffff)", "controller, autopilot (assets 00112233)"}, {1, 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> warnings;
    const std::vector<Configuration> groups = GroupByConfiguration(c.lines, warnings);
    // Has to stop the test on a mismatch, since the loop below indexes the labels and sizes by
    // group.
    ASSERT_EQ(groups.size(), c.labels.size());
    for (size_t g = 0; g < groups.size(); ++g) {
      EXPECT_EQ(groups[g].label, c.labels[g]);
      EXPECT_EQ(groups[g].matches.size(), c.sizes[g]);
    }
    ASSERT_EQ(warnings.size(), c.warnings);
    if (!warnings.empty()) {
      EXPECT_NE(warnings[0].find("come from different assets or tunables"), std::string::npos) << warnings[0];
      EXPECT_NE(warnings[0].find("old.jsonl"), std::string::npos) << warnings[0];
    }
  }
  std::vector<std::string> warnings;
  const auto shards = GroupByConfiguration(cases[0].lines, warnings);
  EXPECT_EQ(shards[0].files, (std::vector<std::string>{"1.jsonl", "2.jsonl", "3.jsonl"}));
}

}  // namespace
