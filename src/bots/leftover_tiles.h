#pragma once
// What eliminated bots leave behind: the tiles they claimed and were still breaking. A bot goes
// at once, so one "LeftoverTiles" object of the scene finishes their break-up (fading, sinking,
// destruction) with the same steps and timing the bot would have kept, frame for frame.
// Without it those tiles would stay claimed and in play for good, and a character standing on
// one would never drop.
#include <vector>

#include "platform/core/component.h"

class LeftoverTiles final : public Behaviour {
 public:
  // Hands the fading tiles `currentCol` (with their fading times `counters`, index-aligned) and
  // the sinking tiles `DestroyableObject` (with the real times at which their waits end,
  // `sinkDeadlines`, index-aligned; a list of another length means full waits) to the scene's
  // "LeftoverTiles" object, made here if the scene has none.
  static void TakeOver(std::vector<Handle<GameObject>> currentCol, std::vector<float> counters,
                       std::vector<Handle<GameObject>> DestroyableObject, std::vector<float> sinkDeadlines);

  void Start() override;
  void Update() override;

  const std::vector<Handle<GameObject>>& claimedTiles() const { return currentCol; }
  const std::vector<Handle<GameObject>>& sinkingTiles() const { return DestroyableObject; }

 private:
  std::vector<Handle<GameObject>> currentCol;
  std::vector<float> counters;
  std::vector<Handle<GameObject>> DestroyableObject;
};
