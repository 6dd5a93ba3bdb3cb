#include "bots/leftover_tiles.h"

#include "floor/tile_fade.h"
#include "match/game_controller.h"
#include "match/scene_names.h"
#include "platform/core/engine.h"

void LeftoverTiles::TakeOver(std::vector<Handle<GameObject>> currentCol, std::vector<float> counters,
                             std::vector<Handle<GameObject>> DestroyableObject, std::vector<float> sinkDeadlines) {
  if (currentCol.empty() && DestroyableObject.empty()) return;
  GameObject* holder = GameObject::Find(SceneName::LeftoverTiles);
  if (!holder) holder = Engine::current().CreateGameObject(SceneName::LeftoverTiles);
  auto* leftover = holder->GetComponent<LeftoverTiles>();
  if (!leftover) leftover = holder->AddComponent<LeftoverTiles>();

  // Every tile taken over ends up sinking here: room for all of them now, so the frames that
  // follow grow nothing.
  leftover->currentCol.reserve(leftover->currentCol.size() + currentCol.size());
  leftover->counters.reserve(leftover->counters.size() + currentCol.size());
  leftover->DestroyableObject.reserve(leftover->currentCol.size() + leftover->DestroyableObject.size() +
                                      currentCol.size() + DestroyableObject.size());
  for (size_t i = 0; i < currentCol.size() && i < counters.size(); ++i) {
    leftover->currentCol.push_back(currentCol[i]);
    leftover->counters.push_back(counters[i]);
  }
  // The bot's waits went with it: each sinking tile waits out what was left of its own.
  const bool deadlinesKnown = sinkDeadlines.size() == DestroyableObject.size();
  const float now = Time::realtimeSinceStartup();
  for (size_t i = 0; i < DestroyableObject.size(); ++i) {
    const Handle<GameObject>& tile = DestroyableObject[i];
    const float left = deadlinesKnown ? sinkDeadlines[i] - now : tile_fade::kSinkSeconds;
    if (left <= 0.0f) {
      if (GameObject* t = tile.get()) Destroy(t);
      continue;
    }
    leftover->DestroyableObject.push_back(tile);
    leftover->StartCoroutine(tile_fade::DestroyAfterSinking(leftover->DestroyableObject, tile, left));
  }
}

// Room for a full hand of tiles from every bot, so that a bot's fall allocates nothing.
void LeftoverTiles::Start() {
  const size_t room = tile_fade::kTilesInHand * static_cast<size_t>(GameController::kCharacterCount);
  currentCol.reserve(room);
  counters.reserve(room);
  DestroyableObject.reserve(room);
}

void LeftoverTiles::Update() {
  // The same pass as a bot's: an entry removed at i lets the next one move into its slot, and
  // that one is advanced next frame.
  for (size_t i = 0; i < currentCol.size() && i < counters.size(); ++i) {
    GameObject* tile = currentCol[i].get();
    if (tile && !tile_fade::Fade(*tile, counters[i])) continue;
    counters.erase(counters.begin() + static_cast<std::ptrdiff_t>(i));
    currentCol.erase(currentCol.begin() + static_cast<std::ptrdiff_t>(i));
    if (!tile) continue;
    DestroyableObject.push_back(tile);
    StartCoroutine(tile_fade::DestroyAfterSinking(DestroyableObject, tile));
  }
  tile_fade::Sink(DestroyableObject);
}
