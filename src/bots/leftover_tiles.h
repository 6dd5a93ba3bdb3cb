#pragma once
// What an eliminated bot leaves behind: the tiles it claimed and was still breaking. The bot
// goes at once, so an object of its own finishes their break-up (fading, sinking, destruction)
// and then removes itself. Without it those tiles would stay claimed and in play for good,
// and a character standing on one would never drop.
#include <vector>

#include "platform/core/component.h"

class LeftoverTiles final : public Behaviour {
 public:
  // A new "LeftoverTiles" object that takes over the fading tiles `currentCol` (with their
  // fading times `counters`, index-aligned) and the sinking tiles `DestroyableObject`.
  static void TakeOver(std::vector<Handle<GameObject>> currentCol, std::vector<float> counters,
                       std::vector<Handle<GameObject>> DestroyableObject);

  void Start() override;
  void Update() override;

 private:
  std::vector<Handle<GameObject>> currentCol;
  std::vector<float> counters;
  std::vector<Handle<GameObject>> DestroyableObject;
};
