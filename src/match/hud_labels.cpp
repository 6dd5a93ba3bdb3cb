#include "match/hud_labels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "match/game_controller.h"
#include "match/scene_names.h"
#include "match/standings.h"
#include "match/stored_keys.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs_store.h"

void CoinBalanceLabel::Update() {
  auto* label = GetComponent<Text>();
  if (!label) return;
  const int balance = Stored::Coin.Get();
  label->text = std::to_string(balance);
  if (!started_) {
    // A badge that appears (the end card's, a new scene's) goes on from the figure the badges
    // showed last, so a gain that came with it counts too; the very first one shows at once.
    from_ = to_ = lastShown.value_or(balance);
    started_ = true;
  }
  if (balance != to_) {
    from_ = Shown();
    to_ = balance;
    elapsed_ = 0.0f;
  } else {
    elapsed_ = std::min(kCountSeconds, elapsed_ + Time::unscaledDeltaTime());
  }
  lastShown = Shown();
  if (elapsed_ >= kCountSeconds) {
    label->shown.reset();
  } else {
    label->shown = std::to_string(*lastShown);
  }
}

int CoinBalanceLabel::Shown() const {
  const double t = 1.0 - (1.0 - elapsed_ / kCountSeconds) * (1.0 - elapsed_ / kCountSeconds);  // fast, then settling
  return static_cast<int>(std::lround(std::lerp(static_cast<double>(from_), static_cast<double>(to_), t)));
}

void StandingCounter::Update() {
  auto* label = GetComponent<Text>();
  if (!label) return;
  const GameObject* holder = GameObject::Find(SceneName::GameController);
  const auto* controller = holder ? holder->GetComponent<GameController>() : nullptr;
  if (!GameController::gameStarted || !controller) {
    label->text.clear();
    return;
  }
  const auto characters = static_cast<long>(controller->characters.size());
  const long left = std::max(0L, characters - static_cast<long>(Standings::eliminations.size()));
  label->text = std::to_string(left) + " left";
}

void SaveNotice::Update() {
  auto* label = GetComponent<Text>();
  if (!label) return;
  const PrefsStore::Failures& failures = PrefsStore::active().failures();
  label->text = failures.count == 0 ? "" : "Not saved: " + failures.cause;
}
