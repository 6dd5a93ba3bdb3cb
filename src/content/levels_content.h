#pragma once
// The levels of the game, built from assets/levels/level0.toml .. level7.toml: as many as the
// match controller's rotation draws from (GameController::kLevelCount).
//
// Each level is one child of `levels` (child index = level number), built inactive: the match
// controller activates the one it plays. A level holds its floors of tiles (a static HexCollider
// and a MeshRenderer each; tagged "Hex", except on a self-breaking floor, whose tiles carry
// HexDestroyAnim instead so that no claimant takes them), an object named "StartPlatform" whose
// children are the tiles the characters wait on during the countdown (not tagged "Hex", so they
// survive it), its spawn points, optional walls (tagged "Wall") and the lava below the lowest
// floor (a trigger box tagged "Lava" and a visual plane).
#include <optional>
#include <vector>

class Engine;
class GameObject;

inline constexpr int kSpawnPointsPerLevel = 9;

struct LevelsContent {
  GameObject* levels = nullptr;                       // child i = level i (built inactive, caller activates one)
  std::vector<std::vector<GameObject*>> spawnPoints;  // nine per built level, above its start platform
  std::vector<int> tileCounts;                        // tiles per level
};

// Builds the levels from their files. With `played`, only that level gets its floors, spawn
// points and lava (a scene plays one level; the next match is a reload): the others are empty
// inactive objects of the same name. Every file is read and checked the first time, then kept
// for the rest of the process. A bad level file throws ContentError naming the file and line.
LevelsContent BuildLevels(Engine& engine, std::optional<int> played = std::nullopt);
