// The steering hint: it waits for the first match, speaks of what was used last, and goes for
// good once the player steers.
#include "platform/window/steer_hint.h"

#include <gtest/gtest.h>

namespace {
TEST(SteerHintTest, ShownFromTheFirstMatchUntilThePlayerSteersThenNeverAgain) {
  SteerHint hint;
  hint.Update(false, false, InputDevice::Mouse);
  EXPECT_EQ(hint.text(), "") << "not in the menu";
  hint.Update(true, false, InputDevice::Keys);
  EXPECT_EQ(hint.text(), "Arrow keys or WASD to steer");
  hint.Update(true, false, InputDevice::Gamepad);
  EXPECT_EQ(hint.text(), "Left stick to steer") << "follows what was used last";
  hint.Update(false, false, InputDevice::Mouse);
  EXPECT_EQ(hint.text(), "") << "hidden while paused";
  hint.Update(true, false, InputDevice::Mouse);
  EXPECT_EQ(hint.text(), "Hold the mouse button and drag to steer");
  hint.Update(true, true, InputDevice::Mouse);
  EXPECT_EQ(hint.text(), "");
  hint.Update(false, false, InputDevice::Mouse);
  hint.Update(true, false, InputDevice::Mouse);  // the next match
  EXPECT_EQ(hint.text(), "");
}
}  // namespace
