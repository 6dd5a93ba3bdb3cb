#pragma once
// Holds the game still while the window is in the background or the pause menu is open. While
// either lasts the time scale stays 0; a scale the game sets meanwhile (an advertisement
// closing) is remembered and given back when the pause ends, so a game that was frozen by an
// advertisement stays frozen and one that was running runs on. Losing the focus also mutes
// every sound and tells the pause hooks (true, then false on regaining it); repeated reports of
// the same state do nothing, so each hook fires once per change.
#include "platform/audio/sdl_audio.h"
#include "platform/core/engine.h"

class GamePause {
 public:
  GamePause(Engine& engine, SdlAudio& audio) : engine_(engine), audio_(audio) {}
  void SetFocused(bool focused);
  void SetMenuOpen(bool open);
  // Once a frame before the engine's: keeps the scale at 0 while paused.
  void Hold();

  bool focused() const { return focused_; }
  bool menuOpen() const { return menuOpen_; }
  bool paused() const { return !focused_ || menuOpen_; }

 private:
  void Freeze();
  void Thaw();

  Engine& engine_;
  SdlAudio& audio_;
  bool focused_ = true;
  bool menuOpen_ = false;
  bool frozen_ = false;
  float savedScale_ = 1.0f;
};
