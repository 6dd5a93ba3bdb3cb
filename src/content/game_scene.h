#pragma once
// Scene 0, the whole game: the levels, the match controller, the player and the eight bots, the
// coins, the camera and light, the ad manager and the UI, wired together.
#include "content/character_content.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"

struct SceneOptions {
  PlayerBuild playerBuild = PlayerBuild::Controller;
  bool developerTools = false;  // the free-fly camera and the frame-time overlay
  // The spawn shuffle's generator, owned by the caller for as long as the scene builder is used.
  // None: the scene builder keeps one of its own, seeded from the engine's seed.
  SystemRandom* spawnShuffle = nullptr;
};

// Builds scene 0 into `engine` (the scene builder calls this on every load).
void BuildGameScene(Engine& engine, const SceneOptions& options);

// A scene builder for Engine::SetSceneBuilder that builds scene 0 with `options`.
Engine::SceneBuilder GameSceneBuilder(SceneOptions options);
