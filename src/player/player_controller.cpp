#include "player/player_controller.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "floor/tile_fade.h"
#include "match/game_controller.h"
#include "match/match_events.h"
#include "match/standings.h"
#include "match/stored_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "player/character_motion.h"
#include "player/effect_clips.h"

namespace {
constexpr size_t kStandingRoom = 64;         // "\n<place> - <name>"
constexpr float kTurnRate = 4.0f;          // fraction of the turn per second of frame time
constexpr float kAnimTransition = 0.2f;    // of a state's length
constexpr float kGroundProbe = 1.1f;       // down from the character
constexpr float kBunnyRayProbe = 1.3f;     // ahead of BunnyRay
constexpr float kBodyProbe = 0.6f;         // ahead of the character
constexpr float kBotPushFactor = 500.0f;   // of the player's velocity, as a force

void Animate(const Handle<Animator>& animator, const char* state) {
  if (Animator* a = animator.get()) {
    a->CrossFade(state, kAnimTransition);
    a->Play(state);
  }
}
}  // namespace

void PlayerController::Start() {
  myBody = GetComponent<Rigidbody>();
  Standings::matchTotal = 0;  // a new match has no coin total yet
  ApplyStoredSoundSetting(aSource, aSourceHex);
  currentCol.clear();
  counters.clear();
  currentCol.reserve(tile_fade::kTilesInHand);
  counters.reserve(tile_fade::kTilesInHand);
  rb = GetComponent<Rigidbody>();
  models = AnimalModels::Find(*gameObject());
  SetSkin();  // reads the stored animal into currentCharacterIndex
  if (Text* label = NameLabel.get()) label->text = Stored::PlayerName.Get();
  // The standings line the fall puts before the label's text finds room there.
  if (Text* label = statsText.get()) label->text.reserve(label->text.size() + kStandingRoom);
}

void PlayerController::Update() {
  if (GameController::gameStarted) MouseController();
  // The length is read again on every step: a removal shortens the list, and the tile that moves
  // into the freed slot advances only in the next frame.
  for (size_t i = 0; i < currentCol.size(); ++i) {
    const Handle<GameObject> tile = currentCol[i];
    DestroyHexAnim(tile, i);
  }
  Ray();
}

void PlayerController::MouseController() {
  if (!Input::GetMouseButton(0)) {
    if (!onAir) Animate(playerAnimator, "Idle");
    return;
  }
  SteerByDrag(*gameObject(), myBody.get(), Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y"), kTurnRate);
  if (!onAir) Animate(playerAnimator, "Walk");
  Run();
}

void PlayerController::Run() { RunForward(*gameObject(), speed + Stored::Speed.Get()); }

void PlayerController::Ray() {
  const Transform& t = transform();
  const Vector3 position = t.position();
  const Vector3 down = -t.up();
  const Vector3 forward = t.forward();
  const GameObject* bunnyRay = BunnyRay.get();
  const Vector3 rayOrigin = bunnyRay ? bunnyRay->transform().position() : position;
  const Vector3 rayForward = bunnyRay ? bunnyRay->transform().forward() : forward;

  DebugDraw::DrawRay(position, down * kGroundProbe, colors::kRed);
  DebugDraw::DrawRay(rayOrigin, rayForward * kBunnyRayProbe, colors::kYellow);
  DebugDraw::DrawRay(position, forward * kBodyProbe, colors::kBlue);

  hit = RaycastHit{};
  if (!Physics::Raycast(position, down, hit, kGroundProbe)) {
    onAir = true;  // CurrentGround keeps the last thing stood on
    return;
  }
  CurrentGround = hit.gameObject();
  onAir = false;

  hit3 = RaycastHit{};
  if (Physics::Raycast(rayOrigin, rayForward, hit3, kBunnyRayProbe)) return;  // a wall, not a step

  hit2 = RaycastHit{};
  if (!Physics::Raycast(position, forward, hit2, kBodyProbe)) {
    Debug::LogWarning("Jumped");
    return;
  }
  // Something low ahead and nothing high: a step to jump onto.
  onAir = true;
  Jump();
}

void PlayerController::Jump() {
  ++MatchEvents::playerJumps;
  const float impulse = (Stored::Boost.Get() + jumpForce) * Time::deltaTime();
  if (Rigidbody* body = rb.get()) body->AddForce(vec3::kUp * impulse, ForceMode::Impulse);
  PlayEffect(aSource, sounds, kJumpClip);
  Animate(playerAnimator, "Jump");
}

void PlayerController::OnCollisionEnter(const Collision& collision) {
  GameObject* touched = collision.gameObject;
  if (!touched) return;

  if (touched->CompareTag("Bot")) {
    if (auto* botBody = touched->GetComponent<Rigidbody>()) {
      ++MatchEvents::pushes;
      const Vector3 velocity = myBody ? myBody->velocity() : vec3::kZero;
      botBody->AddForce(velocity * kBotPushFactor, ForceMode::Force);
      PowerPush(*gameObject(), *botBody, Stored::PowerLevel.Get());
    }
    PlayEffect(aSource, sounds, kBumpClip);
  }

  isokay2 = std::find(currentCol.begin(), currentCol.end(), Handle<GameObject>(touched)) != currentCol.end();
  if (isokay2) {
    isokay2 = false;  // already breaking: nothing to claim
    return;
  }
  if (!touched->CompareTag("Hex")) return;
  GameObject* tileObject = collision.collider ? collision.collider->gameObject() : touched;
  tileObject->SetTag("Ex");
  currentCol.emplace_back(touched);
  counters.push_back(0.0f);
}

void PlayerController::DestroyHexAnim(const Handle<GameObject>& tile, size_t i) {
  if (i >= counters.size() || i >= currentCol.size()) return;
  GameObject* object = tile.get();
  if (!object) {
    // Destroyed by someone else while fading: nothing left to colour, hop off or remove.
    counters.erase(counters.begin() + static_cast<std::ptrdiff_t>(i));
    currentCol.erase(currentCol.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }

  if (!tile_fade::Fade(*object, counters[i])) return;

  counters.erase(counters.begin() + static_cast<std::ptrdiff_t>(i));
  if (CurrentGround == tile && !onAir) Jump();  // hop off the tile vanishing underfoot
  currentCol.erase(currentCol.begin() + static_cast<std::ptrdiff_t>(i));
  PlayEffect(aSourceHex, sounds, kTileClip);
  Destroy(object);
}

void PlayerController::OnTriggerEnter(Collider& other) {
  GameObject* entered = other.gameObject();
  if (entered->CompareTag("Lava") && !lavaEntered) EnterLava();
  if (entered->CompareTag("Coin")) PickUpCoin(*entered);
}

void PlayerController::EnterLava() {
  const float timer = GameController::timer;  // the finishing time is taken as the contact begins
  lavaEntered = true;
  FreezeInLava(*gameObject());

  auto& stats = GameController::stats;
  if (std::find(stats.begin(), stats.end(), Handle<GameObject>(gameObject())) == stats.end()) {
    stats.emplace_back(gameObject());
  }

  // statsCounter 1 means the player has already won: only the time is written again.
  if (GameController::statsCounter != 1) {
    const std::string name = Stored::PlayerName.Get();
    const int place = Standings::TakePlace(name, true);
    if (Text* label = statsText.get()) {
      char number[16];
      const auto written = std::to_chars(number, number + sizeof number, place);
      label->text.insert(0, JoinedLine("\n", std::string_view(number, static_cast<size_t>(written.ptr - number)), " - ", name));
    }
    Standings::SetText(statText, std::to_string(place));
    const int bonus = Standings::PlaceBonus(place);
    Standings::AddCoins(bonus);
    Standings::WriteCoinSummary(coinSummary, bonus);
    Standings::WriteTimeText(timer);
    if (GameObject* panel = endPanel.get()) panel->SetActive(true);
  }
  Standings::WriteTimeText(timer);
}

void PlayerController::PickUpCoin(GameObject& coin) {
  if (coin.destroyPending()) return;  // already taken this step (touched by two colliders)
  const int balance = Standings::PickUpCoin();
  Standings::SetText(coinText, std::to_string(balance));
  PlayEffect(aSource, sounds, kCoinClip);
  Destroy(&coin);
}

void PlayerController::SetSkin() {
  const AppliedLook look = models.ApplyStored(*gameObject(), {faces, bunnyMats, catMats, bearMats});
  currentCharacterIndex = look.animal;
  currentSkin = look.skin;
  currentFace = look.face;
}
