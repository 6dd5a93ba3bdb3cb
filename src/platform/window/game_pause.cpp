#include "platform/window/game_pause.h"

void GamePause::SetFocused(bool focused) {
  if (focused == focused_) return;
  const bool wasPaused = paused();
  focused_ = focused;
  audio_.SetGlobalMute(!focused);
  if (!wasPaused) Freeze();
  if (!paused()) Thaw();
  engine_.SendApplicationPause(!focused);
}

void GamePause::SetMenuOpen(bool open) {
  if (open == menuOpen_) return;
  const bool wasPaused = paused();
  menuOpen_ = open;
  if (!wasPaused) Freeze();
  if (!paused()) Thaw();
}

void GamePause::Hold() {
  if (!paused()) return;
  Freeze();
}

// Remembers the game's own scale (unless it is 0: the pause's, or an advertisement's that was
// there before the pause), then stops time.
void GamePause::Freeze() {
  if (engine_.timeScale() != 0.0f || !frozen_) savedScale_ = engine_.timeScale();
  frozen_ = true;
  engine_.SetTimeScale(0.0f);
}

void GamePause::Thaw() {
  if (engine_.timeScale() != 0.0f) savedScale_ = engine_.timeScale();
  frozen_ = false;
  engine_.SetTimeScale(savedScale_);
}
