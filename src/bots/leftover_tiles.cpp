#include "bots/leftover_tiles.h"

#include "floor/tile_fade.h"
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
  for (const auto& tile : DestroyableObject) StartCoroutine(tile_fade::DestroyAfterSinking(DestroyableObject, tile));
}

void LeftoverTiles::Update() {
  for (size_t i = 0; i < currentCol.size() && i < counters.size();) {
    GameObject* tile = currentCol[i].get();
    if (tile && !tile_fade::Fade(*tile, counters[i])) {
      ++i;
      continue;
    }
    counters.erase(counters.begin() + static_cast<std::ptrdiff_t>(i));
    currentCol.erase(currentCol.begin() + static_cast<std::ptrdiff_t>(i));
    if (!tile) continue;
    DestroyableObject.push_back(tile);
    StartCoroutine(tile_fade::DestroyAfterSinking(DestroyableObject, tile));
  }
  tile_fade::Sink(DestroyableObject);
  if (currentCol.empty() && DestroyableObject.empty()) Destroy(gameObject());
}
