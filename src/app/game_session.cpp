/*
 * Sets up a complete game without a window and answers where its match stands. Construction
 * follows the member order in the class: services and statics are reset first, then the shuffle
 * and the engine are made, and only then is scene 0 loaded. The match queries look into the
 * current scene on every call and keep no pointer.
 */
#include "app/game_session.h"

#include "content/game_statics.h"
#include "match/game_controller.h"
#include "match/scene_names.h"
#include "platform/physics/bullet_backend.h"
#include "platform/prefs/prefs_store.h"
#include "platform/sdk/dev_sdks.h"

GameSession::Services::Services(const GameSessionOptions& options) {
  ResetGameStatics(StoreReset::Kept);
  InstallDevelopmentSdks(options.sdk, options.adDisplay);
}

GameSession::Services::~Services() { ResetGameStatics(StoreReset::Kept); }

GameSession::GameSession(const GameSessionOptions& options)
    : services_(options),
      spawnShuffle_(options.seed.value_or(ClockSeed())),
      engine_(EngineOptions{.seed = options.seed, .physics = CreateBulletWorld}) {
  engine_.SetInputSource(&input_);
  SceneOptions scene = options.scene;
  scene.spawnShuffle = &spawnShuffle_;
  // A scene load is where the settings store tidies its files: nobody is playing just then.
  engine_.SetSceneBuilder([build = GameSceneBuilder(scene)](Engine& engine, int sceneIndex) {
    PrefsStore::active().Checkpoint();
    build(engine, sceneIndex);
  });
  // Must come after the input source and the scene builder are set, since loading runs the
  // builder.
  engine_.LoadScene(0);
}

MatchPhase GameSession::matchPhase() {
  const GameController* c = controller();
  // The countdown is asked first, so it wins even if `gameStarted` is already set.
  if (c && c->countingDown()) return MatchPhase::Countdown;
  return GameController::gameStarted ? MatchPhase::Running : MatchPhase::None;
}

GameController* GameSession::controller() {
  GameObject* holder = GameObject::Find(SceneName::GameController);
  return holder ? holder->GetComponent<GameController>() : nullptr;
}
