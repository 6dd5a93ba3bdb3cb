// A gamepad, as SDL's virtual game controller: plugged in while the game runs it steers with
// its stick and reports its buttons; pulled out mid-match, the steering stops and nothing else
// changes. No window or display is needed.
#include "platform/window/gamepad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/input/drag_steering.h"

namespace {
class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.SetInputSource(&input); }
  void TearDown() override { engine.SetInputSource(nullptr); }

  // Reads SDL's events as the window does until `done` holds (they come within a few reads);
  // false if it never does.
  template <class F>
  bool ReadEventsUntil(F done) {
    for (int i = 0; i < 200; ++i) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) pad.Handle(e, pressed);
      if (done()) return true;
      SDL_Delay(1);
    }
    return false;
  }
  Vector2 SteerFor(DragSteering& steering) {
    steering.Apply(DragSteering::Drag(DragSteering::Direction({}, pad.stick()), 1.0f / 60.0f, 720.0f), input);
    engine.Frame(1.0f / 60.0f);
    return Vector2(Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y"));
  }

  Engine engine{EngineOptions{.seed = 1}};
  ScriptedInput input;
  Gamepad pad;
  std::vector<PadButton> pressed;
};

TEST_F(GamepadTest, TheStickSteersAndPullingThePadOutStopsItCleanly) {
  EXPECT_FALSE(pad.connected());
  EXPECT_EQ(pad.stick(), Vector2(0.0f));
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  ASSERT_TRUE(ReadEventsUntil([&] { return pad.connected(); })) << "plugged in while running";
  SDL_Joystick* stick = SDL_JoystickOpen(device);
  ASSERT_TRUE(stick);

  // Pushed up and to the right: the drag goes up and right on the screen.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  ASSERT_TRUE(ReadEventsUntil([&] { return pad.stick().x > 0.9f && pad.stick().y > 0.9f; }));
  DragSteering steering;
  const Vector2 drag = SteerFor(steering);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_GT(drag.x, 0.0f);
  EXPECT_GT(drag.y, 0.0f);

  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
  ASSERT_TRUE(ReadEventsUntil([&] { return !pressed.empty(); }));
  EXPECT_EQ(pressed, std::vector<PadButton>{PadButton::Start});

  // Pulled out with the stick still pushed.
  SDL_JoystickClose(stick);
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  ASSERT_TRUE(ReadEventsUntil([&] { return !pad.connected(); }));
  EXPECT_EQ(pad.stick(), Vector2(0.0f));
  EXPECT_EQ(SteerFor(steering), Vector2(0.0f));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0)) << "no stuck button: the player stops steering";
}
}  // namespace
