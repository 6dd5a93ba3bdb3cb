// The on-screen joystick: drags inside its rectangle, the input axes otherwise.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui.h"

namespace {

// Feeds a scripted pointer and scripted axes to a joystick laid over the lower left quarter of the
// screen, one engine frame after each change, and reads back its direction. Input must be set
// before the frame that is to see it.
constexpr float kFrame = 1.0f / 60.0f;

class JoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.SetInputSource(&input);
    GameObject* object = engine.CreateGameObject("Joystick");
    auto* rect = object->AddComponent<UIRect>();  // the lower left quarter of the screen
    rect->anchorMin = Vector2(0.0f);
    rect->anchorMax = Vector2(0.5f);
    rect->offsetMin = rect->offsetMax = Vector2(0.0f);
    stick = object->AddComponent<Joystick>();
    stick->handleRange = 100.0f;  // 100 pixels at 720 high
    engine.Frame(kFrame);
  }
  void Step() { engine.Frame(kFrame); }

  Engine engine{EngineOptions{.seed = 5}};
  ScriptedInput input;
  Joystick* stick = nullptr;
};

TEST_F(JoystickTest, DragInsideItsRectanglePushesTheStickUpToFull) {
  struct Case {
    Vector2 offset;
    Vector2 expected;
  };
  // Offsets are divided by the 100 pixel range, so 50 gives 0.5. The last drag is 500 pixels long,
  // five times the range, and is cut to length 1 with its direction kept: (0.6, 0.8).
  for (const Case c : {Case{{50, 0}, {0.5f, 0}}, Case{{0, -30}, {0, -0.3f}}, Case{{300, 400}, {0.6f, 0.8f}}}) {
    input.PointerDown({200.0f, 200.0f});
    Step();
    input.PointerMove(Vector2(200.0f) + c.offset);
    Step();
    EXPECT_TRUE(stick->dragging());
    EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-4f);
    input.PointerUp();
    Step();
    EXPECT_FALSE(stick->dragging());
    EXPECT_EQ(stick->Direction(), Vector2(0.0f));
  }
}

TEST_F(JoystickTest, DragOutsideIsIgnoredAndAxesDriveItWhenIdle) {
  // Height 600 of 720 is above the rectangle, which ends at half the screen.
  input.PointerDown({1000.0f, 600.0f});
  Step();
  input.PointerMove({1100.0f, 600.0f});
  Step();
  EXPECT_FALSE(stick->dragging());
  EXPECT_EQ(stick->Direction(), Vector2(0.0f));

  input.SetAxis("Horizontal", -1.0f);
  input.SetAxis("Vertical", 1.0f);
  Step();
  // Both axes at full make a vector about 1.41 long, which is brought back to length 1.
  EXPECT_NEAR(glm::length(stick->Direction()), 1.0f, 1e-5f);
  EXPECT_LT(stick->Horizontal(), 0.0f);

  // The axes are still held here, so the zero comes from the object being inactive.
  stick->gameObject()->SetActive(false);
  EXPECT_EQ(stick->Direction(), Vector2(0.0f));
}

}  // namespace
