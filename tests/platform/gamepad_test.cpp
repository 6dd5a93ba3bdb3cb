// A gamepad in the window, as SDL's virtual game controller: plugged in while the game runs it
// steers with its stick and reports its buttons; pulled out mid-match, the steering stops and
// nothing else changes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/input/drag_steering.h"
#include "platform/window/window.h"

namespace {
class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    std::string error;
    // Not titled "crumble": window tests sharing the display look for that window by name.
    window = Window::Open({.title = "gamepad test", .width = 160, .height = 90}, error);
    ASSERT_TRUE(window) << error;
    engine.SetInputSource(&input);
  }
  void TearDown() override { engine.SetInputSource(nullptr); }

  // Pumps until `done` holds (events arrive within a few pumps); false if it never does.
  template <class F>
  bool PumpUntil(F done, WindowEvents* last = nullptr) {
    for (int i = 0; i < 200; ++i) {
      const WindowEvents events = window->Pump(input);
      if (last) *last = events;
      if (done(events)) return true;
      SDL_Delay(1);
    }
    return false;
  }

  Engine engine{EngineOptions{.seed = 1}};
  ScriptedInput input;
  std::unique_ptr<Window> window;
};

TEST_F(GamepadTest, TheStickSteersAndPullingThePadOutStopsItCleanly) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  ASSERT_TRUE(PumpUntil([&](const WindowEvents&) { return window->gamepadConnected(); }));
  SDL_Joystick* stick = SDL_JoystickOpen(device);
  ASSERT_TRUE(stick);

  // Pushed up and to the right: the drag goes up and right on the screen.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  ASSERT_TRUE(PumpUntil([&](const WindowEvents&) { return window->stick().x > 0.9f && window->stick().y > 0.9f; }));
  DragSteering steering;
  steering.Apply(DragSteering::Drag(DragSteering::Direction({}, window->stick()), 1.0f / 60.0f, 90.0f), input);
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_GT(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_GT(Input::GetAxis("Mouse Y"), 0.0f);

  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
  WindowEvents events;
  ASSERT_TRUE(PumpUntil([](const WindowEvents& e) { return !e.padButtonsDown.empty(); }, &events));
  EXPECT_EQ(events.padButtonsDown.front(), PadButton::Start);

  // Pulled out with the stick still pushed.
  SDL_JoystickClose(stick);
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  ASSERT_TRUE(PumpUntil([&](const WindowEvents&) { return !window->gamepadConnected(); }));
  EXPECT_EQ(window->stick(), Vector2(0.0f));
  steering.Apply(DragSteering::Drag(DragSteering::Direction({}, window->stick()), 1.0f / 60.0f, 90.0f), input);
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0)) << "no stuck button: the player stops steering";
}
}  // namespace
