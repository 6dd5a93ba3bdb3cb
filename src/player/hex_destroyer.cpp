#include "player/hex_destroyer.h"

#include "floor/tile_fade.h"
#include "match/game_controller.h"
#include "match/scene_names.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "player/player_manager.h"
#include "player/player_move.h"
#include "player/player_sounds.h"

void HexDestroyer::Start() {
  gm = GameObject::Find(SceneName::GameManager);
  counters.clear();
  currentCol.clear();
  DestroyableObject.clear();
  // The start platform comes into hand all at once, on top of what the player claims.
  const GameObject* platform = GameObject::Find(SceneName::StartPlatform);
  const size_t room = tile_fade::kTilesInHand + (platform ? platform->children().size() : 0);
  counters.reserve(room);
  currentCol.reserve(room);
  DestroyableObject.reserve(room);
  if (GameController::gameStarted) QueueStartPlatform();
}

void HexDestroyer::Update() {
  // A sinking tile someone else has already destroyed just waits for its routine to drop it.
  tile_fade::Sink(DestroyableObject);
  // An entry removed during the pass lets the next one slide into its slot; that one waits
  // for the next frame.
  for (size_t i = 0; i < currentCol.size(); ++i) DestroyHexAnim(currentCol.at(i), static_cast<int>(i));
  if (GameController::gameStarted && !started) QueueStartPlatform();
}

void HexDestroyer::OnCollisionEnter(const Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("Hex")) return;
  // The new tag keeps every other claimant off this tile.
  collision.collider->gameObject()->SetTag("Ex");
  currentCol.emplace_back(collision.gameObject);
  counters.push_back(0.0f);
}

void HexDestroyer::DestroyHexAnim(const Handle<GameObject>& tile, int i) {
  // Entry i of both lists, or nothing to advance: the pass goes on with the next one.
  if (i < 0 || static_cast<size_t>(i) >= counters.size() || static_cast<size_t>(i) >= currentCol.size()) {
    Debug::LogWarning(Str("HexDestroyer: break-up entry ", i, " is past its lists (", currentCol.size(),
                          " tiles, ", counters.size(), " counters); skipped"));
    return;
  }
  float& counter = counters[static_cast<size_t>(i)];
  counter += Time::deltaTime();
  const float t = counter;
  if (t > tile_fade::kBreakSeconds) {
    RemoveTile(tile, i);
    return;
  }
  // A tile destroyed under the breaker keeps its place and its clock, so it leaves the list on
  // time; it just has no colour to change.
  GameObject* object = tile.get();
  if (!object) {
    if (Log::Enabled(LogLevel::Debug)) {
      Log::Write(LogLevel::Debug, Str("HexDestroyer: break-up entry ", i, " has no tile any more; colour skipped"));
    }
    return;
  }
  tile_fade::ApplyColourStage(*object, t);
}

void HexDestroyer::QueueStartPlatform() {
  started = true;
  GameObject* platform = GameObject::Find(SceneName::StartPlatform);
  if (!platform) return;
  for (const auto& child : platform->children()) {
    currentCol.emplace_back(child.get());
    counters.push_back(0.0f);
  }
}

void HexDestroyer::RemoveTile(const Handle<GameObject>& tile, int i) {
  // Both lists lose entry i before anything that could fail, so they stay aligned.
  const Handle<GameObject> removed = tile;  // `tile` may refer into currentCol
  counters.erase(counters.begin() + i);
  currentCol.erase(currentCol.begin() + i);
  DestroyableObject.push_back(removed);

  HopOffIfStandingOn(removed);
  if (auto* sounds = GetComponent<PlayerSounds>()) sounds->HexSound();
  StartCoroutine(tile_fade::DestroyAfterSinking(DestroyableObject, removed));
}

void HexDestroyer::HopOffIfStandingOn(const Handle<GameObject>& tile) {
  // No player holder (the single-behaviour player's start-platform breaker): nobody to hop off.
  GameObject* holder = gm.get();
  auto* manager = holder ? holder->GetComponent<PlayerManager>() : nullptr;
  auto* move = GetComponent<PlayerMove>();
  if (!manager || !move) return;
  if (manager->currentGround == tile && manager->grounded && move->pp == PlayerMove::normal) move->Jump();
}
