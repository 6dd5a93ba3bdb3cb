/*
 * Gathers the tagged tiles once and then draws from that list by index, so Start has to fill it
 * before SpawnCoin runs.
 */
#include "floor/hex_control.h"

#include <algorithm>

#include "match/scene_names.h"
#include "platform/core/engine.h"

void HexControl::Start() {
  hexArray.clear();
  for (GameObject* tile : GameObject::FindGameObjectsWithTag("Hex")) hexArray.emplace_back(tile);
  SpawnCoin();
}

void HexControl::SpawnCoin() {
  for (int attempt = 0; attempt < coinCount; ++attempt) {
    const int n = static_cast<int>(hexArray.size());
    const int k = static_cast<int>(hexs.size());
    // With 10 tiles and 3 coins placed, the draw covers indices 0 to 6, the upper bound being left
    // out.
    const int a = Random::RangeInt(0, n - k);
    if (a >= n) continue;  // no tiles at all: nothing to place on
    const Handle<GameObject>& tile = hexArray.at(static_cast<size_t>(a));
    if (std::find(hexs.begin(), hexs.end(), tile) != hexs.end()) continue;  // a lost draw

    GameObject* copy = Instantiate(*coin, tile->transform().position() + vec3::kUp, kIdentityRotation);
    copy->SetParent(GameObject::Find(SceneName::Coins), true);
    hexs.push_back(tile);
  }
}
