#include "content/levels_content.h"

#include <array>
#include <string>

#include "content/assets.h"
#include "content/level_builder.h"
#include "match/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {
// The level files as laid out, read and checked once per process for each place they are read
// from: a scene load builds the levels again from the same files.
const LevelLayout& Layout(int level) {
  struct Read {
    std::string path;
    LevelLayout layout;
  };
  static std::array<std::optional<Read>, GameController::kLevelCount> read;
  std::optional<Read>& entry = read[static_cast<size_t>(level)];
  const std::string file = Str("levels/level", level, ".toml");
  const std::string path = AssetPath(file);
  if (!entry || entry->path != path) entry = Read{path, ParseLevel(ReadAssetText(file), path)};
  return entry->layout;
}
}  // namespace

LevelsContent BuildLevels(Engine& engine, std::optional<int> played) {
  LevelsContent content;
  content.levels = engine.CreateGameObject("Levels");
  for (int i = 0; i < GameController::kLevelCount; ++i) {
    const LevelLayout& layout = Layout(i);
    std::vector<GameObject*> spawnPoints;
    if (!played || *played == i) {
      BuildLevel(engine, layout, content.levels, spawnPoints);
    } else {
      engine.CreateGameObject(layout.name, content.levels)->SetActive(false);
    }
    content.spawnPoints.push_back(std::move(spawnPoints));
    content.tileCounts.push_back(layout.TileCount());
  }
  return content;
}
