// The free-fly camera: sun keys, field of view, flight along its own axes, cursor at start.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/cursor.h"
#include "platform/input/input.h"
#include "tools/flythrough.h"

namespace {

// The turns and distances expected below are per frame, and each frame has this length.
constexpr float kDt = 1.0f / 60.0f;
const Vector3 kSunAngles{50.0f, -30.0f, 0.0f};

// Degrees between two rotations.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
  // The dot product of two unit quaternions is the cosine of half the angle between them, so 0.5
  // gives 120 degrees. The absolute value is needed because q and -q are the same rotation, and
  // the cap at 1 keeps a rounding excess from making acos return NaN.
  const float d = std::fabs(glm::dot(a, b));
  return glm::degrees(2.0f * std::acos(std::fmin(1.0f, d)));
}

// Sets up a sun and a fly camera wired to it, with scripted input, and runs one frame, so that
// each test begins with the component already started.
class FlythroughTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts from a free, visible cursor, so that a confined and hidden one can only come from the
    // component.
    Cursor::SetLockState(CursorLockMode::None);
    Cursor::SetVisible(true);
    engine.SetInputSource(&input);
    sun = engine.CreateGameObject("Sun");
    sun->transform().SetEulerAngles(kSunAngles);
    GameObject* fly = engine.CreateGameObject("Fly");
    fly->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // forward is world +x, right is world -z
    camera = fly->AddComponent<Camera>();
    // Differs from the default of 60 given below, which lets a test see that the default replaced
    // it.
    camera->fieldOfView = 45.0f;
    flythrough = fly->AddComponent<Flythrough>();
    flythrough->sun = sun;
    flythrough->mycamera = camera;
    flythrough->sunX = kSunAngles.x;
    flythrough->sunY = kSunAngles.y;
    flythrough->sunZ = kSunAngles.z;
    flythrough->defaultFov = 60.0f;
    engine.Frame(kDt);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // No frame runs after the key goes up, so the next frame a test runs is the first to see it
  // released.
  void Hold(KeyCode key, int frames) {
    input.KeyDown(key);
    Frames(frames);
    input.KeyUp(key);
  }

  Engine engine{EngineOptions{.seed = 1}};
  ScriptedInput input;
  GameObject* sun = nullptr;
  Camera* camera = nullptr;
  Flythrough* flythrough = nullptr;
};

TEST_F(FlythroughTest, StartSetsTheDefaultFieldOfViewAndConfinesAndHidesTheCursor) {
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::Confined);
  EXPECT_FALSE(Cursor::visible());
}

// Holds each key for 100 frames, which at 0.1 degrees a frame makes 10 degrees, then presses T for
// one frame. That also brings the sun back to its first rotation for the next case.
TEST_F(FlythroughTest, SunKeysTurnAboutWorldAxesATenthOfADegreeAFrameAndTRestores) {
  struct Case {
    KeyCode key;
    Vector3 axis;
    float degrees;  // after 100 frames
  };
  const Case cases[] = {{KeyCode::E, vec3::kUp, 10.0f},
                        {KeyCode::Q, vec3::kUp, -10.0f},
                        {KeyCode::Z, vec3::kRight, -10.0f},
                        {KeyCode::X, vec3::kRight, 10.0f}};
  const Quaternion set = EulerRotation(kSunAngles);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    Hold(c.key, 100);
    // The turn multiplies on the left, which makes it a turn about the world's axis; on the right
    // it would be about the sun's own.
    EXPECT_LT(AngleBetween(sun->transform().rotation(), AngleAxis(c.degrees, c.axis) * set), 0.01f);
    input.KeyDown(KeyCode::T);
    Frames(1);
    input.KeyUp(KeyCode::T);
    EXPECT_LT(AngleBetween(sun->transform().rotation(), set), 0.01f);
  }
}

// Each frame changes the field of view by 0.3 degrees: 10 frames of V take 60 to 57, 20 of B bring
// it to 63, and 300 of V take off 90, down to -27. The last tolerance is wider as rounding adds up
// over the frames.
TEST_F(FlythroughTest, FieldOfViewKeysChangeItWithoutBoundsAndNRestoresIt) {
  Hold(KeyCode::V, 10);
  EXPECT_NEAR(camera->fieldOfView, 57.0f, 1e-3f);
  Hold(KeyCode::B, 20);
  EXPECT_NEAR(camera->fieldOfView, 63.0f, 1e-3f);
  Hold(KeyCode::V, 300);
  EXPECT_NEAR(camera->fieldOfView, -27.0f, 1e-2f);
  input.KeyDown(KeyCode::N);
  Frames(1);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
  Frames(5);  // still held: n acts only in the frame it goes down
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(FlythroughTest, FliesAlongItsOwnAxesPerFrame) {
  struct Case {
    const char* name;
    float vertical, horizontal;
    bool shift, space, control;
    Vector3 perFrame;  // own axes: x right, y up, z forward
  };
  // A step is the axis value times 0.07, or 0.3 with shift, so half a stick with shift gives 0.15.
  // When both axes are in use each is divided by 1.5, as in 0.3 / 1.5 = 0.2. Rising is 0.07 of the
  // speed and sinking 0.06: 0.07 * 0.07 = 0.0049 and 0.07 * 0.06 = 0.0042. With both keys and
  // shift the difference is left, 0.021 - 0.018 = 0.003.
  const Case cases[] = {
      {"forward", 1.0f, 0.0f, false, false, false, {0.0f, 0.0f, 0.07f}},
      {"left", 0.0f, -1.0f, false, false, false, {-0.07f, 0.0f, 0.0f}},
      {"half stick, fast", 0.5f, 0.0f, true, false, false, {0.0f, 0.0f, 0.15f}},
      {"diagonal", 1.0f, 1.0f, false, false, false, {0.07f / 1.5f, 0.0f, 0.07f / 1.5f}},
      {"diagonal, fast", -1.0f, 1.0f, true, false, false, {0.2f, 0.0f, -0.2f}},
      {"rise", 0.0f, 0.0f, false, true, false, {0.0f, 0.0049f, 0.0f}},
      {"sink", 0.0f, 0.0f, false, false, true, {0.0f, -0.0042f, 0.0f}},
      {"rise, fast", 0.0f, 0.0f, true, true, false, {0.0f, 0.021f, 0.0f}},
      {"sink, fast", 0.0f, 0.0f, true, false, true, {0.0f, -0.018f, 0.0f}},
      {"rise and sink, fast", 0.0f, 0.0f, true, true, true, {0.0f, 0.003f, 0.0f}},
  };
  Transform& t = flythrough->transform();
  const Quaternion rotation = t.rotation();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    input.SetAxis("Vertical", c.vertical);
    input.SetAxis("Horizontal", c.horizontal);
    if (c.shift) input.KeyDown(KeyCode::LeftShift);
    if (c.space) input.KeyDown(KeyCode::Space);
    if (c.control) input.KeyDown(KeyCode::LeftControl);
    // The camera is not moved back between cases, so each one measures from where the last ended.
    const Vector3 from = t.position();
    Frames(10);
    // Turns the step from the camera's axes to the world's: with the yaw of 90 degrees, ten frames
    // forward are 0.7 along world +x.
    const Vector3 expected = rotation * (c.perFrame * 10.0f);
    const Vector3 moved = t.position() - from;
    EXPECT_NEAR(moved.x, expected.x, 1e-4f);
    EXPECT_NEAR(moved.y, expected.y, 1e-4f);
    EXPECT_NEAR(moved.z, expected.z, 1e-4f);
    EXPECT_FLOAT_EQ(flythrough->moveSpeed, c.shift ? 0.3f : 0.07f);
    EXPECT_LT(AngleBetween(t.rotation(), rotation), 1e-3f);  // flight never turns the camera
    // All three go up whether pressed or not, so no key carries over; the axes are set afresh by
    // each case.
    input.KeyUp(KeyCode::LeftShift);
    input.KeyUp(KeyCode::Space);
    input.KeyUp(KeyCode::LeftControl);
  }
}

// Only the Camera component is destroyed, not its object, so the Flythrough beside it keeps
// running. E and V then act on things that are gone, while three frames of flight must still cover
// 3 * 0.07 = 0.21.
TEST_F(FlythroughTest, MissingSunOrCameraLeavesTheRestWorking) {
  engine.Destroy(sun);
  engine.Destroy(camera);
  Frames(1);
  input.KeyDown(KeyCode::E);
  input.KeyDown(KeyCode::V);
  input.SetAxis("Vertical", 1.0f);
  const Vector3 from = flythrough->transform().position();
  Frames(3);
  EXPECT_NEAR(glm::length(flythrough->transform().position() - from), 0.21f, 1e-4f);
}

}  // namespace
