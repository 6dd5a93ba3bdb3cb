#include "content/levels_content.h"

#include "content/assets.h"
#include "content/level_builder.h"
#include "match/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

LevelsContent BuildLevels(Engine& engine) {
  LevelsContent content;
  content.levels = engine.CreateGameObject("Levels");
  for (int i = 0; i < GameController::kLevelCount; ++i) {
    const std::string file = Str("levels/level", i, ".toml");
    const LevelLayout layout = ParseLevel(ReadAssetText(file), AssetPath(file));
    std::vector<GameObject*> spawnPoints;
    BuildLevel(engine, layout, content.levels, spawnPoints);
    content.spawnPoints.push_back(std::move(spawnPoints));
    content.tileCounts.push_back(layout.TileCount());
  }
  return content;
}
