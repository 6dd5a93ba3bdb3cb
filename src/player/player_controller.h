#pragma once
// The player's character in its single-behaviour build: steers by pointer drags and runs while
// the pointer is held, probes the ground and the way ahead, jumps onto steps and off vanishing
// tiles, breaks the tiles it touches, pushes bots, picks up coins, and ends its match in the lava.
#include <vector>

#include "match/match_ui.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui.h"
#include "player/animal_models.h"

class PlayerController final : public Behaviour {
 public:
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;

  // Puts the stored animal, skin and face on the character with this behaviour's own lists.
  void SetSkin();

  // Scene wiring and values.
  Handle<Joystick> variableJoystick;  // shown by the menu; steering never reads it
  float speed = 4.0f;                 // base run speed, units per second
  float jumpForce = 200.0f;           // upward impulse per second of frame time
  std::vector<AudioClipRef> sounds;   // 0 bump, 1 jump, 2 tile removed, 3 coin
  Handle<AudioSource> aSource;
  Handle<AudioSource> aSourceHex;
  Handle<Text> NameLabel;
  Handle<Animator> playerAnimator;
  Handle<GameObject> BunnyRay;  // origin and direction of the high forward probe
  std::vector<MaterialRef> faces;
  std::vector<MaterialRef> bunnyMats;
  std::vector<MaterialRef> catMats;
  std::vector<MaterialRef> bearMats;
  Handle<Text> coinText;
  Handle<GameObject> endPanel;
  Handle<Text> statsText;
  Handle<Text> statText;
  // The end panel's coin row (coins picked up, bonus, total); the other labels stay unset.
  MatchUi coinSummary;

  // Run-time state.
  Handle<Rigidbody> rb;
  Handle<Rigidbody> myBody;
  RaycastHit hit;   // ground probe
  RaycastHit hit2;  // body probe
  RaycastHit hit3;  // BunnyRay probe
  Handle<GameObject> CurrentGround;
  bool onAir = false;
  std::vector<float> counters;                // seconds since each tile was claimed
  std::vector<Handle<GameObject>> currentCol;  // claimed tiles, index-aligned with counters
  int currentCharacterIndex = 0;
  int currentSkin = 0;
  int currentFace = 0;
  AnimalModels models;
  bool isokay2 = false;
  bool lavaEntered = false;

 private:
  void MouseController();
  void Run();
  void Ray();
  void Jump();
  void DestroyHexAnim(const Handle<GameObject>& tile, size_t i);
  void EnterLava();
  void PickUpCoin(GameObject& coin);
};
