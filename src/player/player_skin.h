#pragma once
// Puts the stored animal, skin and face on the player's character, with the looks held by the
// PlayerManager on "GameManager": at scene start (also choosing the animator's avatar) and
// whenever the menu calls SetSkin after a choice in the shop.
#include "platform/core/component.h"
#include "player/animal_models.h"

class PlayerSkin final : public Behaviour {
 public:
  void Start() override;
  // Re-reads the stored choices and applies them; the avatar is left as it is.
  void SetSkin();

  int currentCharacterIndex = 0;
  int currentSkin = 0;
  int currentFace = 0;
  AnimalModels models;  // bunny, cat, bear and their face meshes
  Handle<GameObject> gm;
};
