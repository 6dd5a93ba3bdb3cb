#include "floor/hex_destroy_anim.h"

#include "floor/tile_fade.h"
#include "platform/core/engine.h"

void HexDestroyAnim::Start() {
  counters.clear();
  currentCol.clear();
}

void HexDestroyAnim::Update() {
  // An entry removed during the pass lets the next one slide into its slot; that one waits
  // for the next frame.
  for (size_t i = 0; i < currentCol.size(); ++i) DestroyHexAnim(*currentCol.at(i), static_cast<int>(i));
}

void HexDestroyAnim::OnCollisionEnter(const Collision& collision) {
  if (!collision.gameObject) return;
  if (!collision.gameObject->CompareTag("Player") && !collision.gameObject->CompareTag("Bot")) return;
  currentCol.emplace_back(gameObject());
  counters.push_back(0.0f);
}

void HexDestroyAnim::DestroyHexAnim(GameObject& tile, int i) {
  if (!tile_fade::Fade(tile, counters.at(static_cast<size_t>(i)))) return;
  counters.erase(counters.begin() + i);
  currentCol.erase(currentCol.begin() + i);
  Destroy(&tile);
}
