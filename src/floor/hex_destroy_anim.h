#pragma once
// A tile that breaks by itself: every contact with a player or a bot adds another entry for
// this tile, each entry flickers it, and the first entry past the break time destroys it.
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/physics.h"

class HexDestroyAnim final : public Behaviour {
 public:
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

  // Advances entry `i` (its tile is this object).
  void DestroyHexAnim(GameObject& tile, int i);

 private:
  std::vector<float> counters;
  std::vector<Handle<GameObject>> currentCol;
};
