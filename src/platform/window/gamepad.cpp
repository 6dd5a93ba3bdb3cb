/*
 * Keeps at most one game controller open and turns its events into button presses and a stick
 * position. Handle opens and closes pads as they come and go, while the stick is read from SDL on
 * each call. `pad_` and `instance_` are set and cleared together.
 */
#include "platform/window/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "platform/core/log.h"

namespace {
std::optional<PadButton> PadButtonOf(uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return std::nullopt;
  }
}
}  // namespace

// Pads already plugged in arrive as "added" events with the next events read.
Gamepad::Gamepad() {
  // Remembered so that the destructor gives back the subsystem only if it was started here.
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) Log::Write(LogLevel::Info, Str("no gamepad support: ", SDL_GetError()));
}

Gamepad::~Gamepad() {
  Close();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepad::Handle(const SDL_Event& e, std::vector<PadButton>& pressed) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // In an "added" event `which` is a device index, as Open expects; in the removal and button
      // events it is an instance id, hence the comparisons with `instance_`.
      if (!pad_) Open(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (pad_ && e.cdevice.which == instance_) {
        Close();
        // Open leaves `pad_` null for a joystick that is no game controller or will not open, so
        // the loop goes on to the next one.
        for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) Open(i);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      if (e.cbutton.which != instance_) return true;
      // A button outside the table adds nothing, yet the event still counts as handled.
      if (const auto button = PadButtonOf(e.cbutton.button)) pressed.push_back(*button);
      return true;
    default:
      return false;
  }
}

Vector2 Gamepad::stick() const {
  if (!pad_) return Vector2(0.0f);
  auto* pad = static_cast<SDL_GameController*>(pad_);
  const auto axis = [pad](SDL_GameControllerAxis a) {
    // SDL's axes run from -32768 to 32767, so the lowest value would give about -1.00003; the max
    // holds it at -1.
    return std::max(static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f, -1.0f);
  };
  return Vector2(axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY));  // SDL's y grows downwards
}

void Gamepad::Open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) return;
  pad_ = pad;
  instance_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  const char* name = SDL_GameControllerName(pad);
  Log::Write(LogLevel::Info, Str("gamepad connected: ", name ? name : "unnamed"));
}

void Gamepad::Close() {
  if (!pad_) return;
  SDL_GameControllerClose(static_cast<SDL_GameController*>(pad_));
  pad_ = nullptr;
  instance_ = -1;
  Log::Write(LogLevel::Info, "gamepad disconnected");
}
