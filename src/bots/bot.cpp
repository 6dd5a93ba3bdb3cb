/*
 * Dresses the bot and then drives it frame by frame. Start makes one random draw that fixes model,
 * skin list and animator avatar together, then reads the profile and looks up the strategy for its
 * level. Update advances claimed and sinking tiles first and calls the strategy last. Strategies
 * act through the motor and probe methods here, which share grounded, onAir and CurrentGround.
 */
#include "bots/bot.h"

#include "floor/tile_fade.h"
#include "match/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "match/match_events.h"

void Bot::Start() {
  currentCol.clear();
  counters.clear();
  currentCol.reserve(tile_fade::kTilesInHand);
  counters.reserve(tile_fade::kTilesInHand);
  DestroyableObject.reserve(tile_fade::kTilesInHand);
  sinkDeadlines.reserve(tile_fade::kTilesInHand);
  rb = GetComponent<Rigidbody>();
  animator = GetComponent<Animator>();

  const int rand1 = Random::RangeInt(0, 3);
  // RandomCharacter has to come first: RandomSkin looks for the body mesh under the character it
  // sets.
  RandomCharacter(rand1);
  RandomSkin(rand1);
  if (animator) animator->SetAvatar(animalAvatars.at(static_cast<size_t>(rand1)));

  myInteligenceLevel = bP.myInteligenceLevel();
  strategy = StrategyFor(myInteligenceLevel);
  myTactic = bP.myTactics();
  moveProbability = bP.moveProbability;

  DestroyableObject.clear();
  Debug::Log(Str(name(), " ", InteligenceLevelName(myInteligenceLevel), "  ", moveProbability, " ",
                 TacticsName(myTactic)));
}

void Bot::Update() {
  // The length is read again before every step: an entry removed at i lets the next one move
  // into its slot, and that one is advanced next frame.
  for (size_t i = 0; i < currentCol.size(); ++i) DestroyHexAnim(currentCol[i].get(), static_cast<int>(i));
  tile_fade::Sink(DestroyableObject);
  // Tiles were advanced above this check, so they keep fading and sinking while no match is
  // running.
  if (!GameController::gameStarted || !strategy) return;
  strategy(*this);
}

void Bot::RandomCharacter(int rand1) {
  GameObject* holder = gameObject()->GetChild(0);
  for (size_t i = 0; i < characters.size(); ++i) {
    // The holder's children 0, 1 and 2 must follow the bunny, cat, bear order of the lists in
    // RandomSkin, since one index picks from both.
    characters[i] = holder ? holder->GetChild(i) : nullptr;
    if (characters[i]) characters[i]->SetActive(false);
  }
  character = characters.at(static_cast<size_t>(rand1));
  if (character) {
    character->SetActive(true);
  } else {
    Debug::LogWarning(Str(name(), ": no animal model ", rand1, " under the model holder"));
  }
}

void Bot::RandomSkin(int rand1) {
  const std::array<const std::vector<MaterialRef>*, 3> lists{&bunnySkins, &catSkins, &bearSkins};
  const auto& skins = *lists.at(static_cast<size_t>(rand1));
  if (skins.empty()) {
    Debug::LogWarning(Str(name(), ": no skins for animal ", rand1, "; keeping the model's own material"));
    return;
  }
  const auto& skin = skins[static_cast<size_t>(Random::RangeInt(0, static_cast<int>(skins.size())))];
  GameObject* meshes = character ? character->GetChild(1) : nullptr;
  GameObject* body = meshes ? meshes->GetChild(0) : nullptr;
  auto* renderer = body ? body->GetComponent<SkinnedMeshRenderer>() : nullptr;
  if (!renderer) {
    Debug::LogWarning(Str(name(), ": the animal model has no body mesh to dress"));
    return;
  }
  renderer->SetSharedMaterial(skin);
}

void Bot::Move() { Run(); }

void Bot::Run() {
  // At speed 3, a frame of 0.02 s moves the bot 0.06 units along its own heading, which Rotate
  // changes.
  transform().Translate(vec3::kForward * (speed * Time::deltaTime()), Space::Self);
  // Walk plays only on the ground, so that it does not replace the animation Jump started.
  if (grounded && animator) animator->Play("Walk");
}

void Bot::Rotate() {
  const int angle = Random::RangeInt(30, 150);
  const int side = Random::RangeInt(1, 3);
  // Side 1 turns by the angle and side 2 by its negative: draws of 90 and 2 give -90 degrees.
  transform().Rotate(vec3::kUp, static_cast<float>(side == 1 ? angle : -angle), Space::Self);
}

void Bot::Jump() {
  ++MatchEvents::botJumps;
  grounded = false;
  if (rb) rb->AddForce(Vector3(0.0f, 120.0f * Time::deltaTime(), 0.0f), ForceMode::Impulse);
  if (animator) animator->Play("Jump");
}

void Bot::Ray() {
  const Vector3 origin = transform().position();
  const Vector3 down = -transform().up();
  DebugDraw::DrawRay(origin, down * kGroundProbe, colors::kRed);
  if (Physics::Raycast(origin, down, hit, kGroundProbe)) {
    onAir = false;
    CurrentGround = hit.gameObject();
  } else {
    // CurrentGround keeps the last object hit, so onAir is what tells whether there is ground
    // below now.
    onAir = true;
  }
}
