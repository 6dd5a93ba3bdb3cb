#pragma once
// The drag-steered player's tile breaker. A "Hex" tile the player touches is claimed (tagged
// "Ex") and flickers for tile_fade::kBreakSeconds; then the player hops off it if standing on
// it, the break sound plays, and the tile sinks for a second of real time before it is
// destroyed. When the match starts, every tile of the start platform enters the break-up too.
// A tile destroyed under it keeps its entry until its time is up, with nothing to colour; an
// entry past the lists is skipped with a warning; neither stops the other tiles.
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/physics.h"

class HexDestroyer final : public Behaviour {
 public:
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

  // Advances entry `i` of the break-up list; `tile` is currentCol entry i.
  void DestroyHexAnim(const Handle<GameObject>& tile, int i);

  // Index-aligned: counters.at(i) is the seconds since currentCol.at(i) was claimed.
  std::vector<float> counters;
  std::vector<Handle<GameObject>> currentCol;
  std::vector<Handle<GameObject>> DestroyableObject;  // tiles sinking out
  Handle<GameObject> gm;                              // "GameManager"
  bool started = false;                               // the start platform has been queued

 private:
  void QueueStartPlatform();
  void RemoveTile(const Handle<GameObject>& tile, int i);
  void HopOffIfStandingOn(const Handle<GameObject>& tile);
};
