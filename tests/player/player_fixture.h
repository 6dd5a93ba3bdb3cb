#pragma once
// A tiny match for player tests: the content-built "GameManager" and player (either build),
// loose tiles and blocks, end-of-match labels, scripted input, fresh match statics and the
// in-memory settings store. Frames are 1/64 s: exact in binary, so the 1.2 s tile limit and
// the 0.1 s jump status fall between frames without rounding doubt.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/character_content.h"
#include "content/game_statics.h"
#include "match/game_controller.h"
#include "match/standings.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/mesh_renderer.h"
#include "player/player_controller.h"
#include "player/player_manager.h"
#include "player/player_move.h"
#include "support/scene_pieces.h"

// Names the cases of a test run once per build of the player.
inline std::string BuildName(const ::testing::TestParamInfo<PlayerBuild>& info) {
  return info.param == PlayerBuild::Drag ? "Drag" : "Controller";
}

class PlayerFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 64.0f;
  static constexpr float kFootLift = 0.95f;  // the player's origin above the bottom of its capsule
  static constexpr float kTileHeight = 0.3f;

  void SetUp() override {
    ResetGameStatics();
    engine.SetInputSource(&input);
  }
  void TearDown() override { ResetGameStatics(); }


  // The player of `build` with its feet at `feet`, facing `yaw` degrees.
  GameObject* MakePlayer(PlayerBuild build, const Vector3& feet, float yaw = 0.0f) {
    gm = BuildGameManager(engine);
    ui = MakeMatchUi(engine);
    GameObject* player = BuildPlayer(engine, build, ui);
    player->transform().SetPosition(feet + Vector3(0.0f, kFootLift, 0.0f));
    player->transform().SetEulerAngles({0.0f, yaw, 0.0f});
    return player;
  }

  PlayerManager& Holder() const { return *GameObject::Find("GameManager")->GetComponent<PlayerManager>(); }

  // A tile of radius 1 whose top lies at `top`.
  GameObject* Tile(const Vector3& top, const std::string& tag = "Hex") {
    return MakeTile(engine, top - Vector3(0.0f, kTileHeight * 0.5f, 0.0f), kTileHeight, tag);
  }
  GameObject* Block(const Vector3& center, const Vector3& size, const std::string& tag = "Wall") {
    return MakeBlock(engine, center, size, tag);
  }
  GameObject* Trigger(const Vector3& center, const std::string& tag) { return MakeTrigger(engine, center, Vector3(0.5f), tag); }

  // The contact-begin hook of `behaviour` as if `other` had just touched it.
  template <class B>
  static void Touch(B& behaviour, GameObject* other) {
    behaviour.OnCollisionEnter(Collision{other, other->GetComponent<Collider>()});
  }

  // Destroys everything built so far (a fresh start for the next case of a table).
  void ClearScene() {
    for (const auto& root : engine.roots()) engine.Destroy(root.get());
    engine.Frame(kFrame);
  }

  void Frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) engine.Frame(dt);
  }

  static std::string ClipOf(const Handle<AudioSource>& source) {
    return source && source->clip() ? source->clip()->name : std::string();
  }

  Engine engine{EngineOptions{.seed = 11, .physics = CreateBulletWorld}};
  ScriptedInput input;
  LogCapture log;
  GameObject* gm = nullptr;
  MatchUi ui;
};
