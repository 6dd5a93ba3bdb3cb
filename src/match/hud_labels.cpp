#include "match/hud_labels.h"

#include <algorithm>
#include <string>

#include "match/game_controller.h"
#include "match/scene_names.h"
#include "match/standings.h"
#include "match/stored_keys.h"
#include "platform/prefs/prefs_store.h"

void CoinBalanceLabel::Update() {
  if (auto* label = GetComponent<Text>()) label->text = std::to_string(Stored::Coin.Get());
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
