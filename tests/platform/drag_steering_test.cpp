// Keys and a stick become the pointer drag the game reads: the direction, the button held and
// released as a finger would, and both axes moving so the player turns.
#include "platform/input/drag_steering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/engine.h"

namespace {
// Steering is checked in three stages: Direction turns keys and stick into a vector no longer than
// one, Drag scales it to pixels, and Apply feeds those pixels to the input source as a held
// button. The first two depend only on their arguments and are compared by value. Apply remembers
// whether it holds the button, so the fixture calls it before each engine frame and reads the
// outcome through Input.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct DirectionCase {
  const char* name;
  SteerKeys keys;
  Vector2 stick;
  Vector2 expected;
};

TEST(DragSteeringTest, KeysAndStickPointTheWayTheyArePushed) {
  const float d = std::sqrt(0.5f);
  // The half-way stick case fits a dead zone of 0.25 with the rest stretched to full range: (0.625
  // - 0.25) / (1 - 0.25) = 0.5. The resting case has length about 0.22, inside that zone. A NaN on
  // one axis discards the other axis too.
  const DirectionCase cases[] = {
      {"nothing", {}, {0, 0}, {0, 0}},
      {"up", {.up = true}, {0, 0}, {0, 1}},
      {"down", {.down = true}, {0, 0}, {0, -1}},
      {"left", {.left = true}, {0, 0}, {-1, 0}},
      {"right", {.right = true}, {0, 0}, {1, 0}},
      {"up and left: diagonal, not faster", {.up = true, .left = true}, {0, 0}, {-d, d}},
      {"up and down cancel", {.up = true, .down = true}, {0, 0}, {0, 0}},
      {"stick resting inside the dead zone", {}, {0.2f, -0.1f}, {0, 0}},
      {"stick full right", {}, {1, 0}, {1, 0}},
      {"stick half way past the dead zone", {}, {0, -0.625f}, {0, -0.5f}},
      {"stick beyond full tilt (corners of a square gate)", {}, {1, 1}, {d, d}},
      {"stick reading NaN rests", {}, {kNaN, 0.5f}, {0, 0}},
      {"keys and stick add up, no faster than full", {.right = true}, {0, 1}, {d, d}},
  };
  for (const DirectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector2 dir = DragSteering::Direction(c.keys, c.stick);
    EXPECT_NEAR(dir.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(dir.y, c.expected.y, 1e-5f);
  }
}

TEST(DragSteeringTest, TheDragScalesWithTimeAndScreenAndNeverLiesOnOneAxis) {
  // Half a screen height a second: 1/60 s on a 720-pixel screen is 6 pixels.
  const Vector2 up = DragSteering::Drag({0, 1}, 1.0f / 60.0f, 720.0f);
  EXPECT_NEAR(up.y, 6.0f, 1e-4f);
  EXPECT_GT(up.x, 0.0f) << "a straight drag would neither turn nor move the player";
  EXPECT_LT(up.x, 0.01f);
  const Vector2 left = DragSteering::Drag({-1, 0}, 1.0f / 60.0f, 1440.0f);
  EXPECT_NEAR(left.x, -12.0f, 1e-4f);
  EXPECT_NE(left.y, 0.0f);
  // This direction has length 1, so the drag is 0.5 * 100 * 0.1 = 5 pixels, split into 3 and -4.
  // Both axes already move, so no sideways nudge shows up.
  const Vector2 diagonal = DragSteering::Drag({0.6f, -0.8f}, 0.1f, 100.0f);
  EXPECT_NEAR(diagonal.x, 3.0f, 1e-5f);
  EXPECT_NEAR(diagonal.y, -4.0f, 1e-5f);
  // Zero, negative or NaN time must give exactly zero, without the nudge.
  for (float seconds : {0.0f, -1.0f, kNaN}) EXPECT_EQ(DragSteering::Drag({1, 0}, seconds, 720.0f), Vector2(0.0f));
  // No direction must not be nudged either, since a zero drag is what makes Apply let go of the
  // button.
  EXPECT_EQ(DragSteering::Drag({0, 0}, 0.1f, 720.0f), Vector2(0.0f));
}

class DragSteeringInputTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.SetInputSource(&input); }
  // The input is declared after the engine and so destroyed before it; detaching here keeps the
  // engine from holding a pointer to a dead source.
  void TearDown() override { engine.SetInputSource(nullptr); }
  void Frame(const Vector2& drag) {
    steering.Apply(drag, input);
    engine.Frame(1.0f / 60.0f);
  }

  Engine engine{EngineOptions{.seed = 1}};
  ScriptedInput input;
  DragSteering steering;
};

TEST_F(DragSteeringInputTest, SteeringHoldsThePrimaryButtonAndMovesThePointerLikeADrag) {
  // The cursor is placed in a frame of its own, so its jump does not count in the axes read after
  // the drag.
  input.PointerMove({300, 200});
  engine.Frame(1.0f / 60.0f);
  Frame({6.0f, -3.0f});
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  // The axis reads a tenth of the pixels: 6 gives 0.6 and -3 gives -0.3.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.6f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.3f);
  EXPECT_EQ(Input::mousePosition(), Vector2(300, 200)) << "the cursor itself stays where the mouse left it";
  Frame({6.0f, -3.0f});
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Frame({0, 0});
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_FALSE(steering.steering());
}

TEST_F(DragSteeringInputTest, TheMouseAndTheKeysShareTheButtonWithoutStickingIt) {
  // The mouse holds the button: the keys add their drag and release nothing of the mouse's.
  input.PointerDown({10, 10}, 0);
  Frame({1.0f, 1.0f});
  EXPECT_FALSE(steering.steering());
  Frame({0, 0});
  EXPECT_TRUE(Input::GetMouseButton(0)) << "the keys stopping must not lift the mouse's press";
  input.PointerUp(0);
  Frame({0, 0});
  EXPECT_FALSE(Input::GetMouseButton(0));

  // The keys hold it, the mouse clicks and lets go meanwhile: the keys press again.
  Frame({1.0f, 1.0f});
  input.PointerDown({10, 10}, 0);
  input.PointerUp(0);
  // The mouse's release also ended the keys' hold, so the result is checked only after two more
  // steered frames.
  Frame({1.0f, 1.0f});
  Frame({1.0f, 1.0f});
  EXPECT_TRUE(Input::GetMouseButton(0));
  steering.Release(input);
  // The engine is run directly because the fixture's Frame would call Apply again, and the lift
  // must come from Release alone.
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(Input::GetMouseButton(0)) << "released: an unplugged pad or a lost focus steers no more";
}
}  // namespace
