// A bot in the lava: frozen, logged, given its place, and gone at the end of the frame, leaving
// the tiles it was breaking to break on. When its fall leaves the player as the last one
// standing, the player has won.
#include <algorithm>

#include "bots/bot.h"
#include "bots/leftover_tiles.h"
#include "match/game_controller.h"
#include "match/standings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"

void Bot::EnterLava() {
  GameObject* self = gameObject();
  // A bot is eliminated once, however many lava contacts it makes before it is gone.
  auto& stats = GameController::stats;
  if (std::find(stats.begin(), stats.end(), Handle<GameObject>(self)) != stats.end()) return;

  if (rb) rb->SetKinematic(true);
  if (auto* capsule = GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
  Debug::Log(JoinedLine(name(), " ", InteligenceLevelName(myInteligenceLevel), " ",
                        FloatText(Time::realtimeSinceStartup())));
  stats.push_back(self);

  const int place = Standings::TakePlace(name(), false);
  Standings::SetText(ui.statText, std::to_string(place));
  if (GameController::statsCounter == 1 && PlayerStillStanding()) DeclarePlayerWinner();
  // The tiles it was breaking still break, or they would stay in play under whoever stands there.
  TrimSinkDeadlines();
  LeftoverTiles::TakeOver(std::move(currentCol), std::move(counters), std::move(DestroyableObject),
                          std::move(sinkDeadlines));
  currentCol.clear();
  counters.clear();
  DestroyableObject.clear();
  sinkDeadlines.clear();
  Destroy(self);
}

bool Bot::PlayerStillStanding() const {
  GameObject* p = player.get();
  if (!p) return false;
  const auto* capsule = p->GetComponent<CapsuleCollider>();
  return capsule && capsule->enabled();
}

void Bot::DeclarePlayerWinner() {
  const int bonus = Standings::PlaceBonus(1);
  Standings::SetText(ui.statsText, "YOU ARE #1!");
  Standings::AddCoins(bonus);
  Standings::SetText(ui.statText, "1");
  Standings::SetText(ui.statText2, "1");
  Standings::WriteTimeText(GameController::timer);
  Standings::WriteCoinSummary(ui, bonus);
  Standings::ShowEndPanel(ui);
}
