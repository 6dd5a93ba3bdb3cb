#pragma once
// The gamepad in use, through SDL's game controller API: the first one plugged in (at start or
// later) is opened, and when it is pulled out another one still plugged in takes over. Without
// one the stick reads zero, so steering stops the moment a pad goes. The window hands it SDL's
// events; this header carries no SDL.
#include <vector>

#include "platform/core/math.h"

union SDL_Event;

// The gamepad buttons the game uses (SDL's layout: South is A on most pads).
enum class PadButton { South, East, Start, Back, DpadUp, DpadDown, DpadLeft, DpadRight };

class Gamepad {
 public:
  Gamepad();   // starts SDL's game controller support (one info line on the log if it cannot)
  ~Gamepad();  // closes the pad and stops that support
  Gamepad(const Gamepad&) = delete;
  Gamepad& operator=(const Gamepad&) = delete;

  // Takes a plug-in, pull-out or button event; buttons of the pad in use that went down are
  // added to `pressed`. False when the event is not a gamepad's.
  bool Handle(const SDL_Event& event, std::vector<PadButton>& pressed);

  bool connected() const { return pad_ != nullptr; }
  // The left stick: x right, y up, -1..1 each; zero without a pad.
  Vector2 stick() const;

 private:
  void Open(int deviceIndex);
  void Close();

  bool started_ = false;
  void* pad_ = nullptr;  // SDL_GameController*
  int instance_ = -1;
};
