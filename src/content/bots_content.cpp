/*
 * Assembles the bots from settings read once before the loop, so all eight share the same body,
 * speed and probe offsets. Each gets its physics parts first, then the Bot behaviour with its
 * skins, probes, UI and player filled in, then a name tag. The returned pointers are in name
 * order, Bot1 to Bot8.
 */
#include "content/bots_content.h"

#include <string>

#include "bots/bot.h"
#include "content/character_content.h"
#include "content/name_tag_content.h"
#include "content/tunables.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {
GameObject* BuildProbeOrigin(Engine& engine, GameObject* bot, const char* name, float forward, float height) {
  GameObject* origin = engine.CreateGameObject(name, bot);
  // Local to the bot, so the probe moves and turns with it: height goes on y, forward on z.
  origin->transform().SetLocalPosition({0.0f, height, forward});
  return origin;
}
}  // namespace

std::vector<GameObject*> BuildBots(Engine& engine, const MatchUi& ui, GameObject* player) {
  const Tunables t = Tunables::Load("bots");
  const float speed = t.Get(tunable::bots::kSpeed);
  const float mass = t.Get(tunable::bots::kBodyMass);
  const float radius = t.Get(tunable::bots::kBodyCapsuleRadius);
  const float height = t.Get(tunable::bots::kBodyCapsuleHeight);
  const float footLift = t.Get(tunable::bots::kBodyFootLift);
  const float frontForward = t.Get(tunable::bots::kFrontForward);
  const float frontHeight = t.Get(tunable::bots::kFrontHeight);
  const float footForward = t.Get(tunable::bots::kFootForward);
  const float footHeight = t.Get(tunable::bots::kFootHeight);
  const float labelHeight = t.Get(tunable::bots::kLabelHeight);
  const CharacterLooks& looks = Looks();

  std::vector<GameObject*> bots;
  for (int i = 1; i <= kBotCount; ++i) {
    GameObject* bot = engine.CreateGameObject("Bot" + std::to_string(i));
    bot->SetTag("Bot");
    BuildModelHolder(engine, bot, footLift);  // child 0: the three animal models

    auto* body = bot->AddComponent<Rigidbody>();
    body->SetMass(mass);
    body->SetConstraints(kFreezeRotation);
    auto* capsule = bot->AddComponent<CapsuleCollider>();
    capsule->SetRadius(radius);
    capsule->SetHeight(height);
    // Puts the capsule's lower end footLift below the bot's origin, level with the model holder:
    // with height 1.0 and lift 0.4 the centre is at 0.1 and the bottom at 0.1 - 0.5 = -0.4.
    capsule->SetCenter({0.0f, height * 0.5f - footLift, 0.0f});
    bot->AddComponent<Animator>();

    auto* brain = bot->AddComponent<Bot>();
    brain->speed = speed;
    // The skin lists are indexed by animal: 0 bunny, 1 cat, 2 bear.
    brain->bunnySkins = looks.skins[0];
    brain->catSkins = looks.skins[1];
    brain->bearSkins = looks.skins[2];
    brain->BotRay = BuildProbeOrigin(engine, bot, "BotRay", footForward, footHeight);
    brain->frontRay = BuildProbeOrigin(engine, bot, "frontRay", frontForward, frontHeight);
    brain->ui = ui;
    brain->player = player;

    BuildNameTag(engine, bot, labelHeight, nullptr);
    bots.push_back(bot);
  }
  return bots;
}
