#pragma once
// A computer-controlled character. At start it dresses as a random animal and draws its profile;
// every frame it fades the tiles it claimed, lets removed tiles sink, and while the match runs it
// follows the strategy of its level: run straight ahead, turn at random, jump, probe the ground.
// It claims the untouched tiles it lands on, takes coins away, and is eliminated in the lava.
#include <array>
#include <vector>

#include "bots/bot_properties.h"
#include "match/match_ui.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"

class Bot final : public Behaviour {
 public:
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;

  // Scene values and references.
  float speed = 3.0f;  // forward speed, units per second
  std::vector<MaterialRef> bunnySkins;
  std::vector<MaterialRef> catSkins;
  std::vector<MaterialRef> bearSkins;
  std::array<int, 3> animalAvatars{0, 1, 2};  // animator avatar per animal
  Handle<GameObject> BotRay;    // origin of the foot probe
  Handle<GameObject> frontRay;  // origin of the floor-ahead and obstacle probes
  MatchUi ui;                   // end-of-match labels and panels
  Handle<GameObject> player;    // the player's character (its capsule tells if it still plays)
  // The bot's own profile, drawn at start unless it has been drawn already.
  BotProperties bP;

  // Run-time state, read by tests and tools.
  InteligenceLevel level() const { return myInteligenceLevel; }
  Tactics tactic() const { return myTactic; }
  int probability() const { return moveProbability; }
  bool isGrounded() const { return grounded; }
  bool isOnAir() const { return onAir; }
  GameObject* currentGround() const { return CurrentGround.get(); }
  GameObject* activeCharacter() const { return character.get(); }
  const std::vector<Handle<GameObject>>& claimedTiles() const { return currentCol; }
  const std::vector<float>& fadeTimes() const { return counters; }
  const std::vector<Handle<GameObject>>& sinkingTiles() const { return DestroyableObject; }

  // Probe lengths.
  static constexpr float kGroundProbe = 0.8f;
  static constexpr float kIdiotProbe = 2.0f;
  static constexpr float kFloorAheadProbe = 1.5f;
  static constexpr float kObstacleProbe = 1.0f;
  static constexpr float kObstacleDebugRay = 1.5f;
  static constexpr float kFootProbe = 1.2f;

 private:
  // Appearance (bot.cpp).
  void RandomCharacter(int rand1);
  void RandomSkin(int rand1);
  // Motor and sensing (bot.cpp).
  void Move();
  void Run();
  void Rotate();
  void Jump();
  void Ray();
  // The strategies (bot_strategies.cpp) steer through the motor and senses above; the one of
  // this bot's level is looked up once at start.
  friend struct BotStrategies;
  using Strategy = void (*)(Bot&);
  static Strategy StrategyFor(InteligenceLevel level);
  // Floor contact (bot_floor_contact.cpp).
  void DestroyHexAnim(GameObject* tile, int index);
  void DropEntry(size_t index);
  void TrimSinkDeadlines();  // keeps the deadlines of the tiles sinking now
  // Elimination (bot_elimination.cpp).
  void EnterLava();
  bool PlayerStillStanding() const;
  void DeclarePlayerWinner();

  Handle<Rigidbody> rb;
  Handle<Animator> animator;
  std::array<Handle<GameObject>, 3> characters;
  Handle<GameObject> character;
  InteligenceLevel myInteligenceLevel = InteligenceLevel::None;
  Strategy strategy = nullptr;
  Tactics myTactic = Tactics::None;
  int moveProbability = 0;
  bool grounded = false;
  std::vector<Handle<GameObject>> DestroyableObject;
  bool onAir = false;
  RaycastHit hit2;  // floor ahead
  RaycastHit hit3;  // obstacle ahead
  RaycastHit hit4;  // under the foot probe
  std::vector<float> counters;
  std::vector<Handle<GameObject>> currentCol;
  Handle<GameObject> CurrentGround;
  RaycastHit hit;  // ground probe, and the Idiot's forward probe
  // Real time at which the wait of each tile that began to sink ends, oldest first; the last
  // DestroyableObject.size() of them belong to the tiles sinking now. Handed over with the
  // tiles when the bot falls.
  std::vector<float> sinkDeadlines;
};
