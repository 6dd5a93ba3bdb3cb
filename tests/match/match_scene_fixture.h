#pragma once
// A small scene around the match controller: eight empty levels, nine bare characters on nine
// spawn points, "GameManager" with its two effect sources, the real UI wired to the controller,
// and the ad manager. The store is a fresh memory store and the match statics start as at launch.
#include <gtest/gtest.h>

#include "ads/max_manager.h"
#include "content/ads_content.h"
#include "content/game_statics.h"
#include "content/ui_content.h"
#include "match/game_controller.h"
#include "match/standings.h"
#include "platform/core/engine.h"
#include "platform/physics/bullet_backend.h"
#include "platform/prefs/player_prefs.h"
#include "player/player_manager.h"

class MatchSceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr int kCharacters = 9;

  MatchSceneTest() {
    ResetGameStatics();
    engine_.SetSceneBuilder([this](Engine& engine, int) { ui_ = Build(engine); });
  }
  ~MatchSceneTest() override { ResetGameStatics(); }

  // Loads scene 0 and runs its first frame (the start routines).
  void Load() {
    engine_.LoadScene(0);
    engine_.Frame(kFrame);
  }
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine_.Frame(dt);
  }

  GameController& controller() const {
    GameObject* holder = GameObject::Find("GameController");
    EXPECT_NE(holder, nullptr);
    return *holder->GetComponent<GameController>();
  }
  // The object named `name`, active or not.
  GameObject* Any(const std::string& name) const {
    GameObject* found = nullptr;
    engine_.ForEachObject([&](GameObject& o) {
      if (!found && o.name() == name) found = &o;
    });
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  Text& Label(const char* name) const { return *Any(name)->GetComponent<Text>(); }
  // The level children that are active, by number.
  std::vector<int> ActiveLevels() const {
    std::vector<int> active;
    GameObject* levels = controller().levels.get();
    for (size_t i = 0; levels && i < levels->childCount(); ++i) {
      if (levels->GetChild(i)->activeSelf()) active.push_back(static_cast<int>(i));
    }
    return active;
  }

  SystemRandom spawnShuffle_{7};
  Engine engine_{EngineOptions{.seed = 7, .physics = CreateBulletWorld}};
  SceneUi ui_;  // of the scene last built

 private:
  SceneUi Build(Engine& engine) {
    GameObject* gm = engine.CreateGameObject("GameManager");
    auto* manager = gm->AddComponent<PlayerManager>();
    manager->aSource = engine.CreateGameObject("EffectSource", gm)->AddComponent<AudioSource>();
    manager->aSourceHex = engine.CreateGameObject("TileSource", gm)->AddComponent<AudioSource>();

    const SceneUi ui = BuildUi(engine);
    GameObject* holder = engine.CreateGameObject("GameController");
    holder->AddComponent<AudioSource>()->SetLoop(true);
    auto* controller = holder->AddComponent<GameController>();
    GameObject* levels = engine.CreateGameObject("Levels");
    for (int i = 0; i < GameController::kLevelCount; ++i) {
      engine.CreateGameObject("Level" + std::to_string(i), levels)->SetActive(false);
    }
    controller->levels = levels;
    controller->spawnShuffle = &spawnShuffle_;
    for (int i = 0; i < kCharacters; ++i) {
      GameObject* point = engine.CreateGameObject("Spawn" + std::to_string(i));
      point->transform().SetPosition({static_cast<float>(i), 5.0f, 0.0f});
      controller->spawnPoints.push_back(point);
      controller->characters.push_back(engine.CreateGameObject(i == 0 ? "Player" : "Bot" + std::to_string(i)));
    }
    controller->musics.push_back(std::make_shared<AudioClip>(AudioClip{"music"}));
    controller->aSourceHex = engine.CreateGameObject("HexSound", holder)->AddComponent<AudioSource>();
    ConnectController(ui, *controller);
    BuildAds(engine, ui);
    return ui;
  }
};
