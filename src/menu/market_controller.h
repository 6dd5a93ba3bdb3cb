#pragma once
// A plain model swap beside the shop: ChooseSkin replaces child 0 of `player` with a copy of
// the fifth model template, at the same place and scale, its animator off. Every frame the
// model shows the stored animal (a bunny when the stored one is out of range).
#include <vector>

#include "platform/core/component.h"

class MarketController final : public Behaviour {
 public:
  void Update() override;
  void ChooseSkin();

  Handle<GameObject> player;
  std::vector<Handle<GameObject>> bunnySkins;  // model templates; the one at position 4 is used
};
