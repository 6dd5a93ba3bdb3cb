#include "player/hex_destroyer.h"

#include <exception>

#include "floor/tile_fade.h"
#include "match/game_controller.h"
#include "platform/core/engine.h"
#include "player/player_manager.h"
#include "player/player_move.h"
#include "player/player_sounds.h"

void HexDestroyer::Start() {
  gm = GameObject::Find("GameManager");
  counters.clear();
  currentCol.clear();
  DestroyableObject.clear();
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
  try {
    float& counter = counters.at(static_cast<size_t>(i));
    counter += Time::deltaTime();
    const float t = counter;
    if (t > tile_fade::kBreakSeconds) {
      RemoveTile(tile, i);
      return;
    }
    tile_fade::ApplyColourStage(*tile, t);
  } catch (const std::exception&) {
    // This entry is skipped for this frame; the pass goes on with the next one.
  }
}

void HexDestroyer::QueueStartPlatform() {
  started = true;
  GameObject* platform = GameObject::Find("StartPlatform");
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

  try {
    HopOffIfStandingOn(removed);
  } catch (const std::exception&) {
    // No player holder here: nobody to hop off; the tile still goes.
  }
  try {
    if (auto* sounds = GetComponent<PlayerSounds>()) sounds->HexSound();
  } catch (const std::exception&) {
    // A missing sound never keeps the tile in play.
  }
  StartCoroutine(tile_fade::DestroyAfterSinking(DestroyableObject, removed));
}

void HexDestroyer::HopOffIfStandingOn(const Handle<GameObject>& tile) {
  auto* manager = gm->GetComponent<PlayerManager>();
  auto* move = GetComponent<PlayerMove>();
  if (!manager || !move) return;
  if (manager->currentGround == tile && manager->grounded && move->pp == PlayerMove::normal) move->Jump();
}
