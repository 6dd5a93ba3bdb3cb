/*
 * Steps tiles through fading, sinking and destruction on counters and lists that the caller owns,
 * keeping no state itself.
 */
#include "bots/claimed_tiles.h"

#include "floor/tile_fade.h"
#include "platform/core/engine.h"

namespace claimed_tiles {

bool Fade(GameObject& tile, float& counter) {
  counter += Time::deltaTime();
  if (counter > tile_fade::kBreakSeconds) return true;
  tile_fade::ApplyColourStage(tile, counter);
  return false;
}

void Sink(const std::vector<Handle<GameObject>>& sinking) {
  for (const auto& tile : sinking) {
    if (GameObject* t = tile.get()) tile_fade::SinkStep(*t, Time::deltaTime());
  }
}

Routine DestroyAfterSinking(std::vector<Handle<GameObject>>& sinking, Handle<GameObject> tile) {
  co_await WaitForSecondsRealtime{tile_fade::kSinkSeconds};
  // The list is held by reference across the wait, so it must outlive it; every entry equal to the
  // tile goes.
  std::erase(sinking, tile);
  if (GameObject* t = tile.get()) Destroy(t);
}

}  // namespace claimed_tiles
