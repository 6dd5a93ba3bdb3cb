// The fixed tick: a second of drawn frames at any rate runs sixty ticks, the blend between the
// last two ticks stays within 0 and 1, and a stall runs only so many ticks at once.
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/tick_clock.h"

namespace {

TEST(TickClockTest, ASecondAtAnyDrawnRateRunsSixtyTicks) {
  for (const double rate : {24.0, 30.0, 59.94, 60.0, 75.0, 144.0, 240.0}) {
    SCOPED_TRACE(rate);
    TickClock clock;
    int ticks = clock.Advance(0.0) - 1;  // the first drawn frame's own tick
    for (int frame = 1; frame <= static_cast<int>(rate * 10.0 + 0.5); ++frame) {
      ticks += clock.Advance(1.0 / rate);
      EXPECT_GE(clock.blend(), 0.0f);
      EXPECT_LE(clock.blend(), 1.0f);
    }
    EXPECT_NEAR(ticks, 600, 1);
  }
}

TEST(TickClockTest, AStallOrATimeThatIsNoTimeRunsAtMostTheCap) {
  const struct {
    double seconds;
    int ticks;
  } cases[] = {
      {5.0, TickClock::kMaxTicksPerDraw},
      {-1.0, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), TickClock::kMaxTicksPerDraw},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    TickClock clock;
    ASSERT_EQ(clock.Advance(0.0), 1);
    EXPECT_EQ(clock.Advance(c.seconds), c.ticks);
    EXPECT_EQ(clock.blend(), 0.0f);  // the time dropped is not owed later
    EXPECT_EQ(clock.Advance(1.0 / 120.0), 0);
  }
}

}  // namespace
