// The hint for new players: shown while a match counts down, in the words of what was used
// last, until the player has steered in three matches.
#include "app/steer_hint.h"

#include <gtest/gtest.h>

namespace {
std::string Lines(const char* steer) { return std::string(steer) + "\n" + SteerHint::kRule; }

TEST(SteerHintTest, ShownDuringTheCountdownInTheWordsOfWhatWasUsedLast) {
  SteerHint hint;
  const struct {
    MatchPhase phase;
    InputDevice device;
    std::string shown;
  } frames[] = {
      {MatchPhase::None, InputDevice::Mouse, ""},
      {MatchPhase::Countdown, InputDevice::Keys, Lines("Arrow keys or WASD to steer")},
      {MatchPhase::Countdown, InputDevice::Gamepad, Lines("Left stick to steer")},
      {MatchPhase::Countdown, InputDevice::Mouse, Lines("Hold the mouse button and drag to steer")},
      {MatchPhase::Running, InputDevice::Mouse, ""},
  };
  for (const auto& f : frames) {
    hint.Update(f.phase, false, f.device);
    EXPECT_EQ(hint.text(), f.shown);
  }
}

TEST(SteerHintTest, GoneOnceThePlayerHasSteeredInThreeMatches) {
  const struct {
    int before;
    bool steers;       // in each match played
    int matches;
    int after;
    bool shownAtEnd;
  } cases[] = {
      {0, true, 2, 2, true},
      {0, true, 3, 3, false},
      {2, true, 1, 3, false},
      {0, false, 5, 0, true},   // idle matches teach nothing
      {9, false, 1, 3, false},  // a count beyond the three is three
      {-4, false, 1, 0, true},
  };
  for (const auto& c : cases) {
    SteerHint hint(c.before);
    int grew = 0;
    for (int m = 0; m < c.matches; ++m) {
      hint.Update(MatchPhase::Countdown, c.steers, InputDevice::Mouse);  // steering before GO counts not
      for (int frame = 0; frame < 3; ++frame) grew += hint.Update(MatchPhase::Running, c.steers, InputDevice::Mouse);
      hint.Update(MatchPhase::None, false, InputDevice::Mouse);
    }
    hint.Update(MatchPhase::Countdown, false, InputDevice::Mouse);
    EXPECT_EQ(hint.steeredMatches(), c.after) << c.before << " + " << c.matches;
    EXPECT_EQ(grew, std::max(0, c.after - std::clamp(c.before, 0, 3))) << "once per match";
    EXPECT_EQ(!hint.text().empty(), c.shownAtEnd);
  }
}
}  // namespace
