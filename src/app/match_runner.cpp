/*
 * Plays the loaded match from the start press to the next reload and measures it along the way.
 * Play steps the session until gameStarted has been true and turns false again; meanwhile
 * CountFooting samples the characters and each elimination is stamped with the frame it was first
 * seen in. Record then joins these notes with the final scene into the report. The notes are
 * members that Play clears at the start, while the match itself is read from shared state such as
 * GameController::timer and Standings::eliminations. NextLevel comes last because it replaces the
 * scene being measured.
 */
#include "app/match_runner.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <tuple>

#include "bots/bot.h"
#include "content/ui_content.h"
#include "match/game_controller.h"
#include "match/match_events.h"
#include "match/scene_names.h"
#include "match/standings.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/core/physics_world.h"
#include "match/stored_keys.h"
#include "player/player_controller.h"
#include "player/player_manager.h"

namespace {

constexpr float kCountdownLimitSeconds = 10.0f;  // the match starts 3 s after the start press
constexpr float kNextLevelLimitSeconds = 30.0f;  // for the ad and the reload after the end
constexpr float kRetrySeconds = 1.0f;            // between presses of the next-level control

// Counts the coins the player's character touches (each coin once), whichever build it is.
class CoinPickupCounter final : public Behaviour {
 public:
  // Play holds the same counter, so the total can still be read after the player's object and this
  // behaviour are gone.
  explicit CoinPickupCounter(std::shared_ptr<int> count) : count_(std::move(count)) {}
  void OnTriggerEnter(Collider& other) override {
    // The generation belongs to the key so that a later object in a reused slot counts as a new
    // coin.
    const ObjectId id = other.gameObject()->id();
    if (other.gameObject()->CompareTag("Coin") && seen_.insert({id.slot, id.generation}).second) ++*count_;
  }

 private:
  std::shared_ptr<int> count_;
  std::set<std::pair<uint32_t, uint32_t>> seen_;
};

// The floor the character stands on: the parent of the tile right under its feet, if any.
const GameObject* FloorUnder(const GameObject& character) {
  RaycastHit hit;
  const Vector3 feet = character.transform().position();
  // The ray starts 0.3 above the feet, so feet sunk slightly into a tile still find it; with a
  // length of 1.5 it reaches 1.2 below them.
  if (!Physics::Raycast(feet + vec3::kUp * 0.3f, vec3::kDown, hit, 1.5f)) return nullptr;
  const GameObject* tile = hit.gameObject();
  const GameObject* floor = tile ? tile->parent() : nullptr;
  if (!floor) return nullptr;
  return tile->GetComponent<HexCollider>() ? floor : nullptr;
}

// Every tile of the floors of the level being played (the start platform's included), whatever
// its tag: self-breaking floors carry no "Hex" tag.
std::vector<Handle<GameObject>> FloorTiles(const GameController& controller) {
  std::vector<Handle<GameObject>> tiles;
  const GameObject* levels = controller.levels.get();
  const int level = controller.currentLevel();
  if (!levels || level < 0 || static_cast<size_t>(level) >= levels->childCount()) return tiles;
  // An explicit stack walks the level's whole subtree, so tiles are found at whatever depth they
  // are nested.
  std::vector<GameObject*> open{levels->GetChild(static_cast<size_t>(level))};
  while (!open.empty()) {
    GameObject* object = open.back();
    open.pop_back();
    if (object->GetComponent<HexCollider>()) tiles.push_back(object);
    for (size_t i = 0; i < object->childCount(); ++i) open.push_back(object->GetChild(i));
  }
  return tiles;
}

// A character at rest neither rises nor falls faster than this (units per second).
constexpr float kRestSpeed = 0.05f;

// Whether the character's own ground sense says it is airborne: the ground probe of the
// single-behaviour player and of the bots, the shared "grounded" flag of the drag-steered build.
bool SensesAirborne(const GameObject& character) {
  if (const auto* bot = character.GetComponent<Bot>()) return bot->isOnAir();
  if (const auto* controller = character.GetComponent<PlayerController>()) return controller->onAir;
  // Reached only when the character has neither behaviour above. Without a manager the answer is
  // false, meaning not airborne.
  const Handle<GameObject> gm = GameObject::Find(SceneName::GameManager);
  const auto* manager = gm ? gm->GetComponent<PlayerManager>() : nullptr;
  return manager && !manager->grounded;
}

// A character counts as out as soon as its destruction is pending or its capsule is disabled or
// absent, even if the object still exists.
bool StillStanding(GameObject* character) {
  if (!character || character->destroyPending()) return false;
  const auto* capsule = character->GetComponent<CapsuleCollider>();
  return capsule && capsule->enabled();
}

}  // namespace

MatchRunner::MatchRunner(GameSession& session, const MatchRunnerOptions& options, Autopilot& autopilot)
    : session_(session), options_(options), autopilot_(autopilot) {}

void MatchRunner::Frame() {
  // Steering comes before the session's frame so that this frame can already act on it.
  if (options_.autopilot) autopilot_.Steer();
  session_.Frame(options_.frameSeconds);
}

bool MatchRunner::Play(MatchReport& report, std::string& error) {
  report = {};
  lastVerticalSpeed_.clear();
  botLevels_.clear();
  eliminationTimes_.clear();
  const int difficulty = Stored::Difficult.Get();
  // Stored values 0 and 1 are kept and everything else becomes 2, so both -1 and 7 are reported as
  // 2.
  report.difficulty = difficulty >= 0 && difficulty <= 1 ? difficulty : 2;  // as the bots count it
  report.coinBalanceBefore = Stored::Coin.Get();
  const Handle<GameObject> player = GameObject::Find(SceneName::Player);
  const auto coins = std::make_shared<int>(0);
  if (player) player->AddComponent<CoinPickupCounter>(coins);

  // Calls the session directly, leaving the autopilot out until the start hooks have run; the
  // controller is looked up only afterwards.
  session_.Frame(options_.frameSeconds);  // the scene's start hooks
  ++report.frames;
  GameController* controller = GameSession::controller();
  if (!controller || !player) {
    error = "the scene has no match controller or no player";
    return false;
  }
  report.level = controller->currentLevel();
  // Collected before the start press, so the total covers the untouched level. The handles are
  // kept to see later which tiles have gone.
  const std::vector<Handle<GameObject>> tiles = FloorTiles(*controller);
  report.tilesTotal = static_cast<int>(tiles.size());

  auto record = [&] {
    report.playerCoinsPicked = *coins;
    report.tilesRemoved = 0;
    // A handle that no longer resolves stands for a removed tile.
    for (const auto& tile : tiles) report.tilesRemoved += tile ? 0 : 1;
    Record(report);
  };

  if (!PressButton(SceneName::StartButton)) {
    error = "the start control could not be pressed";
    return false;
  }
  // With 1/60 s frames this is about 600 frames, the scene's first frame included.
  const auto countdownFrames = static_cast<uint64_t>(kCountdownLimitSeconds / options_.frameSeconds);
  bool started = false;
  while (true) {
    Frame();
    ++report.frames;
    // Catches up with the list, so two characters eliminated in one frame get the same stamp and
    // the indexes stay aligned with Standings::eliminations.
    while (eliminationTimes_.size() < Standings::eliminations.size()) {
      eliminationTimes_.emplace_back(report.frames, GameController::timer);
    }
    // Must precede the update of started: that makes it run once, on the first frame in which the
    // match is under way.
    if (!started && GameController::gameStarted) NoteBots();
    started = started || GameController::gameStarted;
    if (GameController::gameStarted) CountFooting(report);
    if (const GameObject* floor = player ? FloorUnder(*player) : nullptr) {
      // Frames with no floor below add nothing, so Floor0, a jump, then Floor0 again is one visit;
      // coming back after another floor is a new one.
      if (report.playerFloors.empty() || report.playerFloors.back().floor != floor->name()) {
        report.playerFloors.push_back({floor->name(), GameController::timer});
      }
    }
    // gameStarted is also false during the countdown, so only its fall after a start means the
    // end. Being tested before the time limit, a match that ends on the frame that passes the
    // limit still counts as ended.
    if (started && !GameController::gameStarted) {
      report.ended = true;
      break;
    }
    if (!started && report.frames > countdownFrames) {
      error = "the countdown did not start the match";
      return false;
    }
    if (GameController::timer > options_.maxSeconds) {
      record();
      error = "the match had not ended after " + std::to_string(static_cast<int>(options_.maxSeconds)) +
              " s of match clock";
      return false;
    }
  }
  // Taken before NextLevel, whose reload replaces the tiles and characters that are read here.
  record();
  return NextLevel(error);
}

void MatchRunner::NoteBots() {
  GameController* controller = GameSession::controller();
  if (!controller) return;
  for (const Handle<GameObject>& character : controller->characters) {
    const Bot* bot = character ? character->GetComponent<Bot>() : nullptr;
    // Kept by name because an eliminated bot may be gone when the report is written, while its
    // elimination entry still carries the name.
    if (bot) botLevels_[character->name()] = InteligenceLevelName(bot->level());
  }
}

std::string MatchRunner::BotLevel(const std::string& name) const {
  const auto found = botLevels_.find(name);
  return found == botLevels_.end() ? "" : found->second;
}

void MatchRunner::Record(MatchReport& report) const {
  report.matchSeconds = GameController::timer;
  report.coinBalance = Stored::Coin.Get();
  report.stateHash = session_.engine().physics().StateHash();
  report.standings.clear();
  report.playerPlace.reset();
  report.playerJumps = MatchEvents::playerJumps;
  report.botJumps = MatchEvents::botJumps;
  report.pushes = MatchEvents::pushes;
  for (size_t i = 0; i < Standings::eliminations.size(); ++i) {
    const Standings::Elimination& e = Standings::eliminations[i];
    MatchReport::Standing standing{e.name, e.place, e.isPlayer, e.isPlayer ? "" : BotLevel(e.name)};
    // Entries pair up by index; one without a stamp keeps its frame and clock empty.
    if (i < eliminationTimes_.size()) std::tie(standing.frame, standing.matchSeconds) = eliminationTimes_[i];
    report.standings.push_back(standing);
    if (e.isPlayer) report.playerPlace = e.place;
  }
  GameController* controller = GameSession::controller();
  if (!controller) return;
  for (const Handle<GameObject>& character : controller->characters) {
    if (!StillStanding(character.get())) continue;
    const bool isPlayer = character->CompareTag("Player");
    report.standings.push_back({isPlayer ? Stored::PlayerName.Get() : character->name(), std::nullopt, isPlayer,
                                isPlayer ? "" : BotLevel(character->name())});
    // The player still standing when the match has ended is the last one: number 1.
    if (isPlayer && !GameController::gameStarted) report.playerPlace = 1;
  }
  // A match stopped at the time limit with the player still standing has no place, and so no
  // bonus.
  if (report.playerPlace) report.placeBonus = Standings::PlaceBonus(*report.playerPlace);
}

void MatchRunner::CountFooting(MatchReport& report) {
  GameController* controller = GameSession::controller();
  if (!controller) return;
  // Slots follow the controller's order. A new slot holds no character yet, so its first frame
  // cannot count as rest.
  lastVerticalSpeed_.resize(controller->characters.size());
  for (size_t i = 0; i < controller->characters.size(); ++i) {
    GameObject* character = controller->characters[i].get();
    auto& [last, lastSpeed] = lastVerticalSpeed_[i];
    const auto* body = character ? character->GetComponent<Rigidbody>() : nullptr;
    if (!StillStanding(character) || !body || body->isKinematic()) {
      // Forgetting the character here means that two slow frames are needed again once it is back
      // under physics.
      last = {};
      continue;
    }
    const float speed = std::abs(body->velocity().y);
    // Speeds of 0.04 and then 0.03 count as rest, 0.2 and then 0.03 do not. One slow frame, as at
    // the top of a jump, is not enough, and the identity check rejects a slot that changed hands.
    const bool atRest = last.get() == character && lastSpeed < kRestSpeed && speed < kRestSpeed;
    last = character;
    lastSpeed = speed;
    if (!atRest) continue;
    MatchReport::Footing& footing = character->CompareTag("Player") ? report.playerFooting : report.botFooting;
    ++footing.restFrames;
    if (SensesAirborne(*character)) ++footing.airborneFrames;
  }
}

// The end panel's next-level control asks for the interstitial; when it closes, the controller
// loads the next level. Pressed again now and then in case no ad was ready yet.
bool MatchRunner::NextLevel(std::string& error) {
  // Read before the first press, so a reload shows up as a higher count.
  const int loads = session_.engine().sceneLoads();
  // At least 1, since frames longer than a second would otherwise give 0 and make the remainder
  // below divide by zero.
  const auto retryFrames = std::max<uint64_t>(1, static_cast<uint64_t>(kRetrySeconds / options_.frameSeconds));
  const auto limitFrames = static_cast<uint64_t>(kNextLevelLimitSeconds / options_.frameSeconds);
  bool pressed = false;
  for (uint64_t frame = 0; frame < limitFrames; ++frame) {
    // PressButton stands first so that it runs at each retry even after an earlier success;
    // pressed stays true once a press has worked.
    if (frame % retryFrames == 0) pressed = PressButton(SceneName::NextLevel) || pressed;
    Frame();
    // Returns at once, because a further frame would already belong to the next match.
    if (session_.engine().sceneLoads() > loads) return true;
  }
  error = pressed ? "the next level did not load after the end panel's control was pressed"
                  : "the end panel's next-level control could not be pressed";
  return false;
}
