#pragma once
// The drag-steered player: steers and runs by pointer drags, leaps where the floor ahead ends,
// counts coins, and handles its fall into the lava. Sounds, animation and the tile breaker are
// separate components on the same object; shared flags live on the holder (PlayerManager).
#include "match/match_ui.h"
#include "platform/core/component.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

class PlayerManager;

class PlayerMove final : public Behaviour {
 public:
  enum PlayerStatus { normal = 0, jump = 1 };

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;

  // Jumps up and along world +z; refused outside a match.
  void Jump();

  float jumpForce = 220.0f;            // impulse up and along +z, per second of frame time
  PlayerStatus pp = normal;            // jump for 0.1 s after a jump
  Handle<GameObject> nameTag;
  RaycastHit hit;

  // Coins any drag-steered player has picked up since launch; no match resets it.
  static inline int collectedCoin = 0;
  MatchUi ui;  // end-of-match labels and panels
  bool lavaEntered = false;

 private:
  PlayerManager* Holder() const;
  void MouseController();
  void Ray();
  void EnterLava();

  Handle<Rigidbody> myBody;
  Handle<GameObject> gm;
  Handle<GameObject> frontRayPoint;
  float counter = 0.0f;
};
