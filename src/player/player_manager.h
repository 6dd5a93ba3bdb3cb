#pragma once
// The holder of the player's shared assets and flags, on "GameManager". It does nothing by
// itself: the drag-steered player, its sounds, its tile breaker and the skin code read and write
// these fields.
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui.h"

class PlayerManager final : public Component {
 public:
  float speed = 5.0f;                  // run speed of the drag-steered player
  bool grounded = false;               // the player stands on something
  bool moving = false;                 // the player is being steered this frame
  Handle<GameObject> currentGround;    // the object the player last touched
  Handle<GameObject> frontRayPoint;    // origin of the drag-steered player's front probe
  Handle<GameObject> downTrigger;      // a trigger below the player
  Handle<Text> coinText;               // coin label of the drag-steered player
  Handle<Joystick> joystick;           // the on-screen joystick the menu shows as play begins
  std::vector<MaterialRef> faces;      // shared by all animals
  std::vector<MaterialRef> bunnyMats;  // skins per animal
  std::vector<MaterialRef> catMats;
  std::vector<MaterialRef> bearMats;
  std::vector<int> playerAvatars;      // animator avatar per animal
  std::vector<AudioClipRef> sounds;    // 0 bump, 1 jump, 2 tile removed, 3 coin
  Handle<AudioSource> aSource;         // jump and coin
  Handle<AudioSource> aSourceHex;      // tile removed
};
