/*
 * Hands out finishing places and writes a match's results to its labels. Places count down through
 * GameController's shared counter, and a picked-up coin goes both to the stored balance and to
 * this match's count. MakeRoomForEliminations belongs before a match's first TakePlace, because it
 * empties the list. WriteCoinSummary reads the match count as it stands, so coins picked up later
 * are missing from matchTotal.
 */
#include "match/standings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "match/game_controller.h"
#include "match/scene_names.h"
#include "match/stored_keys.h"

int Standings::TakePlace(const std::string& name, bool isPlayer) {
  const int place = GameController::statsCounter;
  GameController::statsCounter = place - 1;
  std::string held;
  // With the spares used up, the elimination is still recorded, but the name may then allocate.
  if (!spareNames.empty()) {
    held = std::move(spareNames.back());
    spareNames.pop_back();
  }
  // Copying into the spare keeps the room it already has; the moves around it pass that same
  // buffer on.
  held.assign(name);
  eliminations.push_back({std::move(held), place, isPlayer});
  return place;
}

void Standings::MakeRoomForEliminations(size_t characters) {
  constexpr size_t kNameRoom = 48;  // a longer name still allocates as its character leaves
  eliminations.clear();
  eliminations.reserve(characters);
  spareNames.resize(characters);
  for (std::string& name : spareNames) name.reserve(kNameRoom);
}

// First place gives 90 and ninth 10; from the eleventh on the bonus would be negative.
int Standings::PlaceBonus(int place) { return 100 - 10 * place; }

std::string Standings::FinishingTimeText(float timer) {
  // A clock that is not a sane count of seconds reads as zero rather than overflowing the cast.
  double seconds = std::isfinite(timer) && timer > 0.0f ? static_cast<double>(timer) : 0.0;
  // The cap leaves at most 11 digits of minutes, which fits the buffer; 75.9 seconds reads
  // "01:15".
  seconds = std::min(seconds, 1e12);
  const long long m = static_cast<long long>(std::floor(seconds / 60.0));
  const long long s = static_cast<long long>(std::floor(std::fmod(seconds, 60.0)));
  char text[48];
  std::snprintf(text, sizeof text, "%02lld:%02lld", m, s);
  return text;
}

void Standings::WriteTimeText(float timer) {
  // Comes before the lookup, so the clock stops even when no controller is found.
  GameController::gameStarted = false;
  GameObject* holder = GameObject::Find(SceneName::GameController);
  if (!holder) return;
  if (auto* controller = holder->GetComponent<GameController>()) {
    SetText(controller->timeText, FinishingTimeText(timer));
  }
}

int Standings::AddCoins(int coins) {
  return Stored::Coin.Add(coins);
}

int Standings::PickUpCoin() {
  // Lowering the count to one below the limit first means the added 1 cannot overflow.
  matchCoins = std::min(matchCoins, std::numeric_limits<int>::max() - 1) + 1;
  return AddCoins(1);
}

int Standings::MatchTotal(int bonus) {
  const int64_t total = static_cast<int64_t>(matchCoins) + bonus;
  return static_cast<int>(std::clamp<int64_t>(total, 0, std::numeric_limits<int>::max()));
}

void Standings::SetText(const Handle<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text = text;
}

int Standings::WriteCoinSummary(const MatchUi& ui, int bonus) {
  const int total = MatchTotal(bonus);
  SetText(ui.bonusCoinText, std::to_string(bonus));
  SetText(ui.collectedCoinText, std::to_string(matchCoins));
  SetText(ui.totalCoinText, std::to_string(total));
  matchTotal = total;
  return total;
}

void Standings::ShowEndPanel(const MatchUi& ui) {
  if (GameObject* panel = ui.inGamePanel.get()) panel->SetActive(false);
  if (GameObject* panel = ui.endPanel.get()) panel->SetActive(true);
}
