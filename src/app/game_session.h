#pragma once
// A game without a window: an engine with the seed, the Bullet physics backend, scripted pointer
// and keys, and scene 0 built by the game's content. Headless commands drive it frame by frame; the window commands
// build on it and draw what it holds.
#include <cstdint>
#include <optional>

#include "app/steer_hint.h"
#include "content/game_scene.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/sdk/sdk_settings.h"

class GameController;

struct GameSessionOptions {
  std::optional<uint64_t> seed;  // none: seeded from the clock
  SceneOptions scene;
  SdkSettings sdk = SdkSettings::Development();
  DevAdDisplay adDisplay = DevAdDisplay::Instant;  // unless the settings choose
};

class GameSession {
 public:
  // Starts as a fresh launch would: everything the game keeps outside its scenes as at process
  // start (game_statics.h) but the settings store, which stays the one installed; fresh
  // development SDK stand-ins with the session's settings; then scene 0 is built (its start
  // hooks run in the first frame). The spawn shuffle is seeded from the seed (else the clock).
  // Throws ContentError for a bad asset file. When the session ends, after its engine and
  // scenes are gone, all of it is put back as at process start.
  explicit GameSession(const GameSessionOptions& options);
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  Engine& engine() { return engine_; }
  ScriptedInput& input() { return input_; }
  void Frame(float seconds) { engine_.Frame(seconds); }

  // The match controller of the current scene, or nullptr.
  static GameController* controller();
  // Where the match is: counting down (before "GO!"), running, or neither.
  static MatchPhase matchPhase();

 private:
  // The services and statics the session runs on: in place before the engine is made, put
  // back after it is gone.
  struct Services {
    explicit Services(const GameSessionOptions& options);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
  };

  Services services_;
  SystemRandom spawnShuffle_;  // outlives the engine and its scenes
  Engine engine_;
  ScriptedInput input_;
};
