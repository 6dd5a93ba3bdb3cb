#pragma once
// The floors' tiles that stay as they are, merged into one mesh of world-space vertices that is
// rewritten only where a tile changes: a tile that moves or changes colour (flicker, sinking)
// leaves the mesh and is drawn on its own until it has kept still for a while; a tile that is
// gone leaves it too. Each frame picks, per tile, the triangles a pass can see (Select): the
// top, the sides that face the camera, the bottom only from below, nothing out of view; so a
// software rasterizer shades only the vertices that can show, in one or two draw calls, without
// building a matrix per vertex. No GL here: the renderer uploads what it finds.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/frustum.h"
#include "platform/render/render_list.h"
#include "platform/render/see_through.h"
#include "platform/render/shape_mesh.h"

// One vertex of a merged tile; its colour, texture layer and flags are the tile's own.
struct TileVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
  Color color;
  float layer;
  float flags;
};
static_assert(sizeof(TileVertex) == 14 * sizeof(float), "tile vertices are uploaded as they are");

// What one frame draws of the merged tiles, copied out of the mesh face by face so that each
// draw runs over a compact run of vertices (a software GL shades the whole span a draw's
// vertex numbers cover). `indices` numbers `vertices` three per triangle: first the camera's
// tiles drawn whole (`plain` numbers, nearest first), then those that may need holes
// (`seeThrough`: the focus's space reaches them). `casterIndices` numbers `casters`, the
// tops that cast shadows.
struct TileSelection {
  std::vector<TileVertex> vertices;
  std::vector<uint32_t> indices;
  uint32_t plain = 0, seeThrough = 0;
  std::vector<Vector3> casters;
  std::vector<uint32_t> casterIndices;
  size_t tiles = 0;  // tiles the camera draws
  void Clear();
};

// The views a frame's selection is for.
struct TileViews {
  const Frustum& camera;
  Vector3 eye{0.0f};
  const SeeThrough* seeThrough = nullptr;  // the camera's space to see through, if any
  const Frustum* light = nullptr;          // the shadow map's, when shadows are cast
  Vector3 lightDirection{0.0f, -1.0f, 0.0f};
};

class TileBatches {
 public:
  // A tile that changed stays loose for this many frames without a change before it goes back.
  static constexpr int kSettleFrames = 30;

  explicit TileBatches(const ShapeLibrary& shapes);

  // Takes this frame's opaque tiles (Instance::id tells them apart), writes the vertices of
  // those that join the mesh and appends the tiles drawn on their own to `loose`.
  void Update(const std::vector<Instance>& tiles, std::vector<Instance>& loose);
  void Select(const TileViews& views, TileSelection& out);

  // Whether a tile can be merged: an upright, untextured hex tile.
  static bool Mergeable(const Instance& tile);

 private:
  struct Tracked {
    Instance last;
    int slot = -1;  // its place in the mesh, -1 while loose
    int quiet = 0;  // frames since it last changed
    uint64_t seen = 0;
  };
  // A merged tile's place in the mesh and what culling asks of it.
  struct Slot {
    bool used = false;
    glm::vec4 bound{0.0f};
    std::array<glm::vec4, 6> sides{};  // outward normal xyz, w: the plane's offset along it
    float bottomY = 0.0f;              // the bottom faces a camera below this
  };

  void Join(Tracked& t);
  void Leave(Tracked& t);
  // A face of the tile: the tile's vertices it uses and its triangles numbered among them.
  struct Face {
    std::vector<uint32_t> vertices;
    std::vector<uint32_t> triangles;
    void Add(const uint32_t* triangle);
  };
  void AppendFace(uint32_t slot, const Face& face, TileSelection& out) const;

  const ShapeLibrary& shapes_;
  uint32_t vertexCount_ = 0;  // per tile
  // The tile's triangles by face, in its own vertex numbers.
  Face top_, bottom_, caster_;
  std::array<Face, 6> side_;
  std::array<glm::vec4, 6> sidePlane_{};  // local outward normal, w: offset

  std::unordered_map<uint32_t, Tracked> tracked_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<TileVertex> vertices_;
  std::vector<std::pair<float, uint32_t>> order_;  // the camera's tiles by distance, scratch
  std::vector<uint32_t> faded_;                    // tiles that may need holes, scratch
  uint64_t frame_ = 0;
};
