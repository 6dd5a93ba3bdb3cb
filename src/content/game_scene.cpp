#include "content/game_scene.h"

#include <memory>
#include <optional>
#include <string>

#include "bots/leftover_tiles.h"
#include "content/ads_content.h"
#include "content/bots_content.h"
#include "content/coins_content.h"
#include "content/levels_content.h"
#include "content/menu_content.h"
#include "content/tools_content.h"
#include "content/tunables.h"
#include "content/upgrades_content.h"
#include "content/ui_content.h"
#include "match/scene_names.h"
#include "player/hex_destroyer.h"
#include "match/game_controller.h"
#include "match/stored_keys.h"
#include "platform/render/camera.h"
#include "player/player_manager.h"

namespace {

GameObject* BuildLight(Engine& engine, const Tunables& tunables) {
  GameObject* light = engine.CreateGameObject("Directional Light");
  light->transform().SetEulerAngles({tunables.Get(tunable::match::kLightPitch),
                                     tunables.Get(tunable::match::kLightYaw), 0.0f});
  light->AddComponent<Light>()->intensity = tunables.Get(tunable::match::kLightIntensity);
  return light;
}

// The drag-steered player's tile breaker breaks the start platform as the match begins. The
// single-behaviour player has no such breaker, so a breaker of its own, touching nothing,
// does that part alone; otherwise a player could wait out the match on the platform.
void BuildStartPlatformBreaker(Engine& engine) {
  engine.CreateGameObject(SceneName::StartPlatformBreaker)->AddComponent<HexDestroyer>();
}

// Finishes the break-up of the tiles a bot leaves behind when it falls; there from the start,
// so it takes the tiles on in the very frame of the fall.
void BuildLeftoverTiles(Engine& engine) {
  engine.CreateGameObject(SceneName::LeftoverTiles)->AddComponent<LeftoverTiles>();
}

GameController* BuildController(Engine& engine, const Tunables& tunables, const LevelsContent& levels,
                                const SceneUi& ui, SystemRandom* spawnShuffle) {
  GameObject* holder = engine.CreateGameObject(SceneName::GameController);
  auto* music = holder->AddComponent<AudioSource>();
  music->SetLoop(tunables.Get(tunable::match::kMusicLoop));
  GameObject* hexSound = engine.CreateGameObject("HexSound", holder);
  auto* hexSource = hexSound->AddComponent<AudioSource>();
  hexSource->SetClip(std::make_shared<AudioClip>(AudioClip{"tile"}));

  auto* controller = holder->AddComponent<GameController>();
  controller->levels = levels.levels;
  controller->spawnShuffle = spawnShuffle;
  // The spawn points of the level this scene plays (a stored level that names none plays 0).
  const int level = GameController::ClampLevel(Stored::Level.Get());
  if (static_cast<size_t>(level) < levels.spawnPoints.size()) {
    for (GameObject* point : levels.spawnPoints[static_cast<size_t>(level)]) {
      controller->spawnPoints.push_back(point);
    }
  }
  controller->musics.push_back(std::make_shared<AudioClip>(AudioClip{"music"}));
  controller->aSourceHex = hexSource;
  ConnectController(ui, *controller);
  return controller;
}

// What the bots' lava handling writes. A bot writes its own place into its statText as it
// falls, also after the match has ended, so that label must not be the player's place on the
// end panel: it stays unwired. The player's place label is the bots' statText2 instead, which
// only the player's win writes ("1").
MatchUi BotUi(const MatchUi& playerUi) {
  MatchUi ui = playerUi;
  ui.statText = {};
  ui.statText2 = playerUi.statText;
  return ui;
}

}  // namespace

void BuildGameScene(Engine& engine, const SceneOptions& options) {
  const Tunables tunables = Tunables::Load("match");
  const LevelsContent levels = BuildLevels(engine, GameController::ClampLevel(Stored::Level.Get()));
  BuildGameManager(engine);
  const SceneUi ui = BuildUi(engine);
  // Start hooks run in scene order, which matters twice here: the camera takes its offset from
  // the player before the controller's spawn moves the player, and the controller names the
  // player of a fresh install before the name tags show that name and keep it off the bots.
  GameObject* camera = BuildMatchCamera(engine, vec3::kZero);  // the player is built at the origin
  GameController* controller = BuildController(engine, tunables, levels, ui, options.spawnShuffle);
  GameObject* player = BuildPlayer(engine, options.playerBuild, ui.match);
  camera->GetComponent<Camera>()->focus = player;
  BuildMenu(engine, ui, camera);
  BuildUpgradesPanel(engine, GameObject::Find(SceneName::UpgradesAnchor));
  RaisePanels(ui);
  const std::vector<GameObject*> bots = BuildBots(engine, BotUi(ui.match), player);
  controller->characters.push_back(player);
  for (GameObject* bot : bots) controller->characters.push_back(bot);
  // The coin spawner after the controller: the controller's start activates the level whose
  // tiles get coins.
  GameObject* coinTemplate = BuildCoinTemplate(engine);
  AddCoinSpawner(engine, coinTemplate);
  if (options.playerBuild == PlayerBuild::Controller) BuildStartPlatformBreaker(engine);
  BuildLight(engine, tunables);
  BuildLeftoverTiles(engine);
  BuildAds(engine, ui);
  if (options.developerTools) AddDeveloperTools(engine);
}

Engine::SceneBuilder GameSceneBuilder(SceneOptions options) {
  // Without a caller's generator the builder owns one, made at the first load, so the shuffle
  // carries on across reloads as it does in a session.
  auto own = std::make_shared<std::optional<SystemRandom>>();
  return [options, own](Engine& engine, int) mutable {
    if (!options.spawnShuffle) {
      if (!*own) own->emplace(engine.seed().value_or(ClockSeed()));
      options.spawnShuffle = &**own;
    }
    BuildGameScene(engine, options);
  };
}
