#include "bots/leftover_tiles.h"

#include "bots/claimed_tiles.h"
#include "platform/core/engine.h"

void LeftoverTiles::TakeOver(std::vector<Handle<GameObject>> currentCol, std::vector<float> counters,
                             std::vector<Handle<GameObject>> DestroyableObject) {
  if (currentCol.empty() && DestroyableObject.empty()) return;
  auto* leftover = Engine::current().CreateGameObject("LeftoverTiles")->AddComponent<LeftoverTiles>();
  leftover->currentCol = std::move(currentCol);
  leftover->counters = std::move(counters);
  leftover->DestroyableObject = std::move(DestroyableObject);
}

void LeftoverTiles::Start() {
  // The bot's waits went with it: the tiles that were sinking get theirs afresh.
  for (const auto& tile : DestroyableObject) StartCoroutine(claimed_tiles::DestroyAfterSinking(DestroyableObject, tile));
}

void LeftoverTiles::Update() {
  for (size_t i = 0; i < currentCol.size() && i < counters.size();) {
    GameObject* tile = currentCol[i].get();
    if (tile && !claimed_tiles::Fade(*tile, counters[i])) {
      ++i;
      continue;
    }
    counters.erase(counters.begin() + static_cast<std::ptrdiff_t>(i));
    currentCol.erase(currentCol.begin() + static_cast<std::ptrdiff_t>(i));
    if (!tile) continue;
    DestroyableObject.push_back(tile);
    StartCoroutine(claimed_tiles::DestroyAfterSinking(DestroyableObject, tile));
  }
  claimed_tiles::Sink(DestroyableObject);
  if (currentCol.empty() && DestroyableObject.empty()) Destroy(gameObject());
}
