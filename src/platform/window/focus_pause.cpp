#include "platform/window/focus_pause.h"

void FocusPause::Set(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  if (!focused) {
    savedScale_ = engine_.timeScale();
    engine_.SetTimeScale(0.0f);
    audio_.SetGlobalMute(true);
    engine_.SendApplicationPause(true);
    return;
  }
  // The game may have set its own scale meanwhile (an advertisement closing); keep it.
  if (engine_.timeScale() == 0.0f) engine_.SetTimeScale(savedScale_);
  audio_.SetGlobalMute(false);
  engine_.SendApplicationPause(false);
}
