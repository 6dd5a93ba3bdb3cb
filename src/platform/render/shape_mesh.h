#pragma once
// The procedural shapes the renderer draws, as indexed triangle lists (each distinct vertex
// once, three vertex numbers per triangle): every instance of the scene is one of these shapes
// with its own matrix and colour. Sizes match the colliders' defaults so a mesh and its collider agree:
//   Hex       pointy corners on x, radius 1 to a corner, 0.2 high, centred
//   Box       1 x 1 x 1, centred            Sphere    diameter 1, centred
//   Capsule   radius 0.5, 2 high, centred   Cylinder  radius 0.5, 2 high, centred
//   Cone      radius 0.5, base at y 0, tip at y 1
//   Coin      radius 0.5, 0.1 thick, faces +z and -z
//   FacePatch a slightly curved 1 x 1 square in the xy plane facing +z (u right, v up)
//   LavaGrid  a finely divided 1 x 1 square in the xz plane facing up
//   HexTop    the top face of Hex alone, in four triangles: what a tile casts into the shadow map
//   CoarseSphere, CoarseCapsule  Sphere and Capsule at a quarter of their vertices: what they
//             cast (a shadow-map texel is a tenth of a unit, the facets do not show), and how
//             they are drawn when a few pixels wide
//   CoarseFace FacePatch at a sixteenth of its vertices, for faces a few pixels wide
//   HexNoBottom Hex without its bottom face: a tile seen from above (the bottom faces away)
// Triangles wind counter-clockwise about their outward normal in the engine's axes.
// HexNoBottom is Hex's first vertices and triangles (the bottom face comes last), so one index
// list draws both (IndexedAs).
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

enum class Shape : uint8_t { Hex, Box, Sphere, Capsule, Cylinder, Cone, Coin, FacePatch, LavaGrid, HexTop, CoarseSphere,
                           CoarseCapsule, CoarseFace, HexNoBottom, Count };
inline constexpr float kHexHalfHeight = 0.1f;
inline constexpr int kShapeCount = static_cast<int>(Shape::Count);

// The lighter stand-in of `shape` where its detail would not show (itself if it has none).
Shape CoarseOf(Shape shape);
// The shape `shape` casts into the shadow map; Shape::Count for none (a face lies on its head,
// whose shadow covers its own).
Shape CasterOf(Shape shape);
// The shape whose index list also draws `shape` (itself if no other): `shape`'s vertices and
// triangles come first in it, and the triangles after them use none of `shape`'s vertices, so
// they fall away when the vertex program drops the vertex numbers `shape` lacks.
Shape IndexedAs(Shape shape);

struct ShapeVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;  // Hex: x is 0 at the centre of the top and 1 on its rim (edge shading)
};

struct ShapeMesh {
  std::vector<ShapeVertex> vertices;  // each distinct vertex once
  std::vector<uint32_t> indices;      // three per triangle
  // The triangles' corners one after another, as drawn without indices.
  std::vector<ShapeVertex> Corners() const;
};

ShapeMesh BuildShape(Shape shape);

// All shapes one after another, both as corners (three per triangle, for draws that mix shapes
// of different index lists) and as distinct vertices with indices numbered within their shape;
// with the sphere that holds each shape (centre in xyz, radius in w; what culling tests
// instances against).
struct ShapeLibrary {
  std::vector<ShapeVertex> corners;
  std::vector<ShapeVertex> vertices;
  std::vector<uint32_t> indices;
  std::array<uint32_t, kShapeCount> firstCorner{};
  std::array<uint32_t, kShapeCount> cornerCount{};  // also the number of its indices
  std::array<uint32_t, kShapeCount> firstVertex{};
  std::array<uint32_t, kShapeCount> vertexCount{};
  std::array<uint32_t, kShapeCount> firstIndex{};
  std::array<glm::vec4, kShapeCount> bounds{};
  static ShapeLibrary Build();
};
