// Pointer buttons and keys outside the known range read as not pressed.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace {

// Presses button 0 and then three buttons outside the range, and checks that neither the scripted
// source nor Input reports those three. The stray presses carry position (0, 0), so a pointer
// still at (10, 20) shows that they were dropped whole.
TEST(InputTest, ButtonsOutsideTheRangeAreNeverPressed) {
  Engine engine{EngineOptions{.seed = 1}};
  ScriptedInput input;
  engine.SetInputSource(&input);
  input.PointerDown(Vector2(10.0f, 20.0f), 0);
  for (int button : {-1, InputFrame::kButtons, 1000}) input.PointerDown(Vector2(0.0f), button);
  engine.Frame(0.02f);
  EXPECT_TRUE(input.pointerHeld(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  for (int button : {-1, InputFrame::kButtons, 1000}) {
    SCOPED_TRACE(button);
    EXPECT_FALSE(input.pointerHeld(button));
    EXPECT_FALSE(Input::GetMouseButton(button));
    EXPECT_FALSE(Input::GetMouseButtonDown(button));
    EXPECT_FALSE(Input::GetMouseButtonUp(button));
  }
  EXPECT_EQ(Input::mousePosition(), Vector2(10.0f, 20.0f));
  EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(InputFrame::kKeys + 5)));
  // input is declared after engine and so destroyed first; the engine must let go of it before
  // that.
  engine.SetInputSource(nullptr);
}

}  // namespace
