#pragma once
// Pauses the game while its window is in the background: on losing the focus the time scale
// goes to 0, every sound is muted and the pause hooks hear true; on regaining it the scale
// comes back, the sound too, and the hooks hear false. Repeated reports of the same state do
// nothing, so each hook fires once per change.
#include "platform/audio/sdl_audio.h"
#include "platform/core/engine.h"

class FocusPause {
 public:
  FocusPause(Engine& engine, SdlAudio& audio) : engine_(engine), audio_(audio) {}
  void Set(bool focused);
  bool focused() const { return focused_; }

 private:
  Engine& engine_;
  SdlAudio& audio_;
  bool focused_ = true;
  float savedScale_ = 1.0f;
};
