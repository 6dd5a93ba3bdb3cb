#pragma once
// A level as its file describes it, with every tile position worked out: what BuildLevel turns
// into scene objects. ParseLevel reads the TOML text of assets/levels/levelN.toml.
#include <string>
#include <vector>

#include "platform/core/math.h"

// Every tile is a hexagonal prism with its corners on the x axis. The renderer's HexTile mesh
// has this size; the tile's HexCollider is as high and as wide as the level's collider radius.
inline constexpr float kTileRadius = 1.0f;   // centre to corner
inline constexpr float kTileHeight = 0.3f;   // top to bottom
// A gap between tiles up to this wide is drawn but not felt: the colliders reach across it and
// overlap their neighbours by kTileColliderOverlap, so a ray straight down over the seam finds
// floor wherever the floor looks solid to a character. Wider gaps stay open.
inline constexpr float kMaxBridgedGap = 0.25f;
inline constexpr float kTileColliderOverlap = 0.01f;

// Upper bounds that keep a mistyped number from building a level the machine cannot hold.
inline constexpr int kMaxFloors = 10;
inline constexpr int kMaxTilesPerLevel = 20000;

struct WallLayout {
  Vector3 center{0.0f};
  Vector3 size{1.0f};
  float angle = 0.0f;  // degrees about the vertical axis
};

struct FloorLayout {
  float y = 0.0f;  // height of the tile centres
  Color color{1.0f};
  bool selfBreaking = false;     // tiles break by themselves when a character touches them
  std::vector<Vector3> tiles;    // tile centres, relative to the level
  std::vector<WallLayout> walls;
};

struct LavaLayout {
  float surfaceY = 0.0f;
  Vector2 center{0.0f};       // x, z
  Vector2 halfExtents{1.0f};  // x, z
  Color color{1.0f};
};

struct LevelLayout {
  std::string name;
  std::vector<FloorLayout> floors;  // top floor first
  FloorLayout startPlatform;        // the tiles the characters wait on, above the top floor
  std::vector<Vector3> spawnPoints;  // nine, above the start platform
  LavaLayout lava;
  float tileColliderRadius = kTileRadius;  // centre to corner, for every tile of the level
  float pitch = kTileRadius;               // the lattice the tiles sit on: centre to cell corner

  // The floor tiles of the level (the start platform's are not counted).
  int TileCount() const;
};

// Reads a level file's text; `sourceName` names the file in messages. Throws ContentError
// "<sourceName>:<line>: <what is wrong>" for text that does not parse, a missing or unknown
// key, a value of the wrong type or out of its range, or a level over the size limits.
LevelLayout ParseLevel(const std::string& text, const std::string& sourceName);
