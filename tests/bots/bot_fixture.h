#pragma once
// A tiny match for bot tests: tiles, walls and bots built by hand, fresh match statics, the
// in-memory settings store, and a seeded engine stepped at 60 frames per second.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bots/bot.h"
#include "content/game_statics.h"
#include "match/game_controller.h"
#include "match/standings.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "support/scene_pieces.h"

class BotFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr float kFootLift = 0.15f;  // the bot's origin above the bottom of its capsule

  void SetUp() override {
    ResetGameStatics();
  }
  void TearDown() override { ResetGameStatics(); }

  // A tile of radius 1 whose top lies at `top`.
  GameObject* Tile(const Vector3& top, const std::string& tag = "Hex") {
    return MakeTile(engine, top - Vector3(0.0f, 0.1f, 0.0f), 0.2f, tag);
  }
  GameObject* Block(const Vector3& center, const Vector3& size, const std::string& tag) {
    return MakeBlock(engine, center, size, tag);
  }
  GameObject* Trigger(const Vector3& center, const std::string& tag) { return MakeTrigger(engine, center, Vector3(1.0f), tag); }

  // A bot whose capsule bottom rests at `feet`, facing `yaw` degrees. `drawn` fixes its profile
  // with that percentile (at the stored difficulty); a negative value leaves it to the start.
  Bot* MakeBot(const Vector3& feet, float yaw = 0.0f, int drawn = -1, const std::string& name = "Bot1") {
    GameObject* bot = engine.CreateGameObject(name);
    bot->SetTag("Bot");
    bot->transform().SetPosition(feet + Vector3(0.0f, kFootLift, 0.0f));
    bot->transform().SetEulerAngles({0.0f, yaw, 0.0f});
    GameObject* holder = engine.CreateGameObject("Models", bot);
    for (int animal = 0; animal < 3; ++animal) {
      GameObject* model = engine.CreateGameObject("Animal" + std::to_string(animal), holder);
      engine.CreateGameObject("Rig", model);
      GameObject* meshes = engine.CreateGameObject("Meshes", model);
      engine.CreateGameObject("Body", meshes)
          ->AddComponent<SkinnedMeshRenderer>(MeshKind::AnimalBody, std::make_shared<Material>("own"));
      engine.CreateGameObject("Face", meshes);
    }
    auto* body = bot->AddComponent<Rigidbody>();
    body->SetConstraints(kFreezeRotation);
    auto* capsule = bot->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.3f);
    capsule->SetCenter({0.0f, 0.65f - kFootLift, 0.0f});
    bot->AddComponent<Animator>();
    auto* brain = bot->AddComponent<Bot>();
    brain->BotRay = engine.CreateGameObject("BotRay", bot);
    brain->BotRay->transform().SetLocalPosition({0.0f, 0.3f, 0.0f});
    brain->frontRay = engine.CreateGameObject("frontRay", bot);
    brain->frontRay->transform().SetLocalPosition({0.0f, 0.4f, 0.8f});
    for (int animal = 0; animal < 3; ++animal) {
      for (int skin = 0; skin < 2; ++skin) {
        auto material = std::make_shared<Material>("skin" + std::to_string(animal) + std::to_string(skin));
        (animal == 0 ? brain->bunnySkins : animal == 1 ? brain->catSkins : brain->bearSkins).push_back(material);
      }
    }
    if (drawn >= 0) brain->bP.DrawLevel(drawn);
    return brain;
  }

  // A contact of `bot` with `other` beginning, as the physics step reports it.
  static void Touch(Bot* bot, GameObject* other) {
    Collision contact;
    contact.gameObject = other;
    contact.collider = other->GetComponent<Collider>();
    bot->OnCollisionEnter(contact);
  }

  void Step(int frames = 1, float seconds = kFrame) {
    for (int i = 0; i < frames; ++i) engine.Frame(seconds);
  }

  static float Heading(const Bot* bot) { return bot->transform().eulerAngles().y; }

  Engine engine{EngineOptions{.seed = 21, .physics = CreateBulletWorld}};
};

// Percentiles that give each level at the default difficulty.
inline constexpr int kIdiot = 0;
inline constexpr int kNormal = 10;
inline constexpr int kGenius = 99;
