#pragma once
// Asks the ad manager for the ads of the placements' controls: the menu's gift button and the
// end panel's two controls.
#include "ads/max_manager.h"
#include "match/ad_placements.h"

using MaxManagerHandle = Handle<MaxManager>;

class AddManager final : public Behaviour {
 public:
  MaxManagerHandle MaxManager;  // the one on "MAXMANAGER", found when the scene starts

  void Start() override;

  // The ad of `placement`, when the ad manager has one ready; the scene binds each placement's
  // control to it.
  void Ask(const AdPlacement& placement);
};
