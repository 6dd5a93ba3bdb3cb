#pragma once
// Scatters copies of a coin over the floor when the scene starts: one coin per chosen tile,
// floating one unit above it, all parented to "Coins". The draw range shrinks with every coin
// placed and a draw that hits a tile already holding a coin is lost, so coins gather on the
// first tiles found and there are usually a few less than `coinCount`.
#include <vector>

#include "platform/core/component.h"

class HexControl final : public Behaviour {
 public:
  void Start() override;
  // One placement attempt per `coinCount`; called once by Start.
  void SpawnCoin();

  std::vector<Handle<GameObject>> hexArray;  // the active "Hex" tiles found at start
  int coinCount = 0;                         // placement attempts
  std::vector<Handle<GameObject>> hexs;      // tiles that already hold a coin
  Handle<GameObject> coin;                   // the template that is copied
};
