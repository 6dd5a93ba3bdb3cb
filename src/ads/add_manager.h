#pragma once
// Binds the menu's gift button and the end panel's two controls to the ad manager.
#include "ads/max_manager.h"

using MaxManagerHandle = Handle<MaxManager>;

class AddManager final : public Behaviour {
 public:
  MaxManagerHandle MaxManager;  // the one on "MAXMANAGER", found when the scene starts

  void Start() override;

  // Controls bound in the scene.
  void menuGift();        // the 200-coin gift ("Gift")
  void doubleGiftCoin();  // twice the match's coins, then the next level ("2xCoin")
  void NoThanks();        // the interstitial before the next level ("Nothanks")
};
