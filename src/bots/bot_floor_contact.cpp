// What a bot does when it touches things: claims untouched tiles and runs their break-up, hops
// off a tile that leaves play under it, takes coins away, and counts any contact as ground.
#include <algorithm>

#include "bots/bot.h"
#include "floor/tile_fade.h"
#include "platform/core/engine.h"

void Bot::OnCollisionEnter(const Collision& collision) {
  grounded = true;
  GameObject* other = collision.gameObject;
  if (!other) return;
  const bool claimed = std::any_of(currentCol.begin(), currentCol.end(),
                                   [other](const Handle<GameObject>& tile) { return tile.get() == other; });
  if (claimed) return;
  // Only an untouched tile can be claimed; the new tag keeps every other character off it.
  if (!other->CompareTag("Hex")) return;
  GameObject* tile = collision.collider ? collision.collider->gameObject() : other;
  tile->SetTag("Ex");
  currentCol.push_back(other);
  counters.push_back(0.0f);
}

void Bot::OnTriggerEnter(Collider& other) {
  GameObject* object = other.gameObject();
  if (object && object->CompareTag("Lava")) EnterLava();
  // A coin the bot runs into is gone, credited to nobody.
  if (object && object->CompareTag("Coin")) Destroy(object);
  grounded = true;
}

void Bot::DestroyHexAnim(GameObject* tile, int index) {
  const auto i = static_cast<size_t>(index);
  if (i >= counters.size() || i >= currentCol.size()) return;
  if (!tile) {
    // Destroyed by someone else while fading: nothing left to fade.
    DropEntry(i);
    return;
  }
  if (!tile_fade::Fade(*tile, counters[i])) return;
  // Both come from the ground probe of the previous frame (the fading runs before the strategy).
  if (CurrentGround.get() == tile && !onAir) Jump();
  DropEntry(i);
  DestroyableObject.push_back(tile);
  StartCoroutine(tile_fade::DestroyAfterSinking(DestroyableObject, tile));
  // Every wait is as long, so the tiles leave DestroyableObject in the order they joined it:
  // the last deadlines belong to the tiles still sinking.
  sinkDeadlines.push_back(Time::realtimeSinceStartup() + tile_fade::kSinkSeconds);
  TrimSinkDeadlines();
}

void Bot::TrimSinkDeadlines() {
  if (sinkDeadlines.size() <= DestroyableObject.size()) return;
  sinkDeadlines.erase(sinkDeadlines.begin(),
                      sinkDeadlines.end() - static_cast<std::ptrdiff_t>(DestroyableObject.size()));
}

void Bot::DropEntry(size_t index) {
  counters.erase(counters.begin() + static_cast<std::ptrdiff_t>(index));
  currentCol.erase(currentCol.begin() + static_cast<std::ptrdiff_t>(index));
}
