/*
 * Steers the player from pointer input, probes for the end of the floor, and reacts to collisions
 * and triggers. While a match runs, Update steers first and then casts the probe, which may start
 * a jump; the jump status counts down whether or not a match runs. The holder carries flags
 * between components: moving is written here, while grounded is only read. The first lava contact
 * ends the run, taking a place and paying its bonus unless the player has already won.
 */
#include "player/player_move.h"

#include <string>

#include "match/game_controller.h"
#include "match/scene_names.h"
#include "match/standings.h"
#include "match/stored_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "player/character_motion.h"
#include "player/player_animation.h"
#include "player/player_manager.h"
#include "player/player_sounds.h"
#include "match/match_events.h"

namespace {
constexpr float kTurnRate = 3.0f;         // fraction of the turn per second of frame time
constexpr float kFrontProbe = 0.9f;       // down from frontRayPoint
constexpr float kJumpStatusSeconds = 0.1f;
}  // namespace

void PlayerMove::Awake() {
  Standings::matchTotal = 0;  // a new match has no coin total yet
  myBody = GetComponent<Rigidbody>();
  gm = GameObject::Find(SceneName::GameManager);
  // Copied once, so a probe point assigned to the holder later is not picked up; with none set,
  // Ray returns early and no edge leaps happen.
  if (const PlayerManager* holder = Holder()) frontRayPoint = holder->frontRayPoint;
}

// Looked up afresh on each call and null when the object or its component is absent, so callers
// check before use.
PlayerManager* PlayerMove::Holder() const { return gm ? gm->GetComponent<PlayerManager>() : nullptr; }

void PlayerMove::Update() {
  if (GameController::gameStarted) {
    MouseController();
    Ray();
  }
  // Comes after Ray, so the frame that jumps already counts: at 0.03 s a frame the status clears
  // on the fourth, when the sum reaches 0.12.
  if (pp == jump) {
    counter += Time::deltaTime();
    if (counter >= kJumpStatusSeconds) {
      counter = 0.0f;
      pp = normal;
    }
  }
}

void PlayerMove::MouseController() {
  PlayerManager* holder = Holder();
  auto* animation = GetComponent<PlayerAnimation>();
  if (Input::GetMouseButton(0)) {
    SteerByDrag(*gameObject(), myBody.get(), Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y"), kTurnRate);
    // A holder speed of 5 plus a stored 2 runs at 7; without a holder just the stored part is
    // left.
    RunForward(*gameObject(), (holder ? holder->speed : 0.0f) + Stored::Speed.Get());
    if (holder) {
      holder->moving = true;
      if (holder->grounded && animation) animation->walkAnimation();
    }
  } else {
    // The first frame after release still reads moving, so idle starts one frame later.
    if (holder && holder->grounded && !holder->moving && animation) animation->idleAnimation();
    if (holder) holder->moving = false;
    // Stops horizontal motion on every frame the pointer is up but keeps the vertical speed, so
    // falls and jumps carry on.
    if (Rigidbody* body = myBody.get()) body->SetVelocity(Vector3(0.0f, body->velocity().y, 0.0f));
  }
  if (GameObject* tag = nameTag.get()) tag->transform().SetEulerAngles(Vector3(0.0f, 180.0f, 0.0f));
}

void PlayerMove::Ray() {
  const GameObject* point = frontRayPoint.get();
  if (!point) return;
  const Vector3 origin = point->transform().position();
  const Vector3 down = -point->transform().up();
  DebugDraw::DrawRay(origin, down * kFrontProbe, colors::kRed);

  hit = RaycastHit{};
  const bool found = Physics::Raycast(origin, down, hit, kFrontProbe);
  const PlayerManager* holder = Holder();
  // In the air the probe finds no floor either, so without the grounded check the player could
  // leap again in mid-flight.
  if (found || !holder || !holder->grounded) return;
  // The floor ends ahead: leap over the edge.
  if (pp == normal) Jump();
  Debug::LogError("Hit Ray");
}

void PlayerMove::Jump() {
  if (!GameController::gameStarted) return;
  ++MatchEvents::playerJumps;
  const float k = (Stored::Boost.Get() + jumpForce) * Time::deltaTime();
  if (Rigidbody* body = myBody.get()) body->AddForce(Vector3(0.0f, k, k), ForceMode::Impulse);
  if (auto* sounds = GetComponent<PlayerSounds>()) sounds->JumpSound();
  if (auto* animation = GetComponent<PlayerAnimation>()) animation->jumpAnimation();
  // Keeps Ray from leaping again until Update sets the status back to normal.
  pp = jump;
}

void PlayerMove::OnCollisionEnter(const Collision& collision) {
  if (PlayerManager* holder = Holder()) holder->currentGround = collision.gameObject;
  GameObject* touched = collision.gameObject;
  if (touched && touched->CompareTag("Bot")) {
    if (auto* botBody = touched->GetComponent<Rigidbody>()) {
      ++MatchEvents::pushes;
      PowerPush(*gameObject(), *botBody, Stored::PowerLevel.Get());
    }
  }
}

void PlayerMove::OnTriggerEnter(Collider& other) {
  GameObject* entered = other.gameObject();
  // A destroyed coin is only marked at first, so the pending check keeps a second contact from
  // paying for it again.
  if (entered->CompareTag("Coin") && !entered->destroyPending()) {
    ++collectedCoin;
    const int balance = Standings::PickUpCoin();
    if (const PlayerManager* holder = Holder()) Standings::SetText(holder->coinText, std::to_string(balance));
    Destroy(entered);
    if (auto* sounds = GetComponent<PlayerSounds>()) sounds->CoinSound();
  }
  if (entered->CompareTag("Lava") && !lavaEntered) EnterLava();
}

void PlayerMove::EnterLava() {
  const float timer = GameController::timer;  // the finishing time is taken as the contact begins
  // Set before anything else is changed, so a further lava contact cannot take a second place or
  // bonus.
  lavaEntered = true;
  FreezeInLava(*gameObject());

  // statsCounter 1 means the player has already won: only the time is written again.
  if (GameController::statsCounter != 1) {
    const int place = Standings::TakePlace(Stored::PlayerName.Get(), true);
    const int bonus = Standings::PlaceBonus(place);
    const std::string placeText = std::to_string(place);
    Standings::SetText(ui.statsText, "YOU ARE #" + placeText + "!");
    Standings::SetText(ui.statText, placeText);
    Standings::SetText(ui.statText2, placeText);
    Standings::AddCoins(bonus);
    Standings::WriteTimeText(timer);
    Standings::WriteCoinSummary(ui, bonus);  // the total shown, which the reward doubles
    // The object is only marked for destruction here, and ui is still read on the next line. After
    // a win this branch is skipped and the frozen character stays.
    Destroy(gameObject());
    Standings::ShowEndPanel(ui);
  }
  Standings::WriteTimeText(timer);
}
