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
  origin->transform().SetLocalPosition({0.0f, height, forward});
  return origin;
}
}  // namespace

std::vector<GameObject*> BuildBots(Engine& engine, const MatchUi& ui, GameObject* player) {
  const Tunables t = Tunables::Load("bots");
  const float speed = t.Float("speed", 3.0f, 0.0f, 20.0f);
  const float mass = t.Float("body.mass", 1.0f, 0.01f, 100.0f);
  const float radius = t.Float("body.capsule_radius", 0.35f, 0.05f, 2.0f);
  const float height = t.Float("body.capsule_height", 1.3f, 0.1f, 5.0f);
  const float footLift = t.Float("body.foot_lift", 0.15f, 0.0f, 1.0f);
  const float frontForward = t.Float("probes.front_forward", 0.8f, 0.0f, 3.0f);
  const float frontHeight = t.Float("probes.front_height", 0.4f, -1.0f, 3.0f);
  const float footForward = t.Float("probes.foot_forward", 0.0f, -1.0f, 3.0f);
  const float footHeight = t.Float("probes.foot_height", 0.3f, -1.0f, 3.0f);
  const float labelHeight = t.Float("label.height", 1.9f, 0.0f, 5.0f);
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
    capsule->SetCenter({0.0f, height * 0.5f - footLift, 0.0f});
    bot->AddComponent<Animator>();

    auto* brain = bot->AddComponent<Bot>();
    brain->speed = speed;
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
