// The shapes as indexed meshes: each distinct vertex once, and one index list for the shapes
// that share one.
#include <gtest/gtest.h>

#include "platform/render/shape_mesh.h"

namespace {
bool Same(const ShapeVertex& a, const ShapeVertex& b) {
  return glm::length(a.position - b.position) < 1e-4f && glm::length(a.normal - b.normal) < 1e-4f &&
         glm::length(a.uv - b.uv) < 1e-4f;
}

TEST(RenderMesh, EveryShapeHoldsEachVertexOnceAndIndexesOnlyItsOwn) {
  for (int s = 0; s < kShapeCount; ++s) {
    const ShapeMesh mesh = BuildShape(static_cast<Shape>(s));
    ASSERT_FALSE(mesh.indices.empty()) << s;
    EXPECT_EQ(mesh.indices.size() % 3, 0u) << s;
    for (const uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size()) << s;
    for (size_t a = 0; a < mesh.vertices.size(); ++a) {
      for (size_t b = a + 1; b < mesh.vertices.size(); ++b) {
        EXPECT_FALSE(Same(mesh.vertices[a], mesh.vertices[b])) << s << ": " << a << " and " << b;
      }
    }
  }
}

// Flat shading keeps a vertex per face it lies on: a cap is a fan of 7 (its centre shades the
// rim darker), each side a quad of 4.
TEST(RenderMesh, ATileRunsItsDistinctVerticesOnly) {
  struct Case {
    Shape shape;
    size_t vertices;
    size_t triangles;
  };
  const Case cases[] = {{Shape::Hex, 7 + 24 + 7, 6 + 12 + 6}, {Shape::HexNoBottom, 7 + 24, 6 + 12}, {Shape::HexTop, 6, 4}};
  for (const Case& c : cases) {
    const ShapeMesh mesh = BuildShape(c.shape);
    EXPECT_EQ(mesh.vertices.size(), c.vertices) << static_cast<int>(c.shape);
    EXPECT_EQ(mesh.indices.size(), c.triangles * 3) << static_cast<int>(c.shape);
  }
}

// A range of instances whose shapes share an index list is drawn with the largest one's
// indices cut to the largest count: each shape must be a prefix of the list's own shape, and
// the triangles after it must use none of its vertices (they are dropped, not drawn crooked).
TEST(RenderMesh, ShapesSharingAnIndexListArePrefixesOfIt) {
  for (int s = 0; s < kShapeCount; ++s) {
    const Shape shape = static_cast<Shape>(s);
    const ShapeMesh own = BuildShape(shape), list = BuildShape(IndexedAs(shape));
    ASSERT_LE(own.vertices.size(), list.vertices.size()) << s;
    ASSERT_LE(own.indices.size(), list.indices.size()) << s;
    for (size_t v = 0; v < own.vertices.size(); ++v) EXPECT_TRUE(Same(own.vertices[v], list.vertices[v])) << s;
    for (size_t i = 0; i < own.indices.size(); ++i) EXPECT_EQ(own.indices[i], list.indices[i]) << s;
    for (size_t i = own.indices.size(); i < list.indices.size(); ++i) EXPECT_GE(list.indices[i], own.vertices.size()) << s;
  }
  EXPECT_EQ(IndexedAs(Shape::HexNoBottom), Shape::Hex);
}

TEST(RenderMesh, TheLibraryKeepsCornersAndDistinctVerticesOfEachShape) {
  const ShapeLibrary lib = ShapeLibrary::Build();
  for (int s = 0; s < kShapeCount; ++s) {
    const ShapeMesh mesh = BuildShape(static_cast<Shape>(s));
    ASSERT_EQ(lib.cornerCount[s], mesh.indices.size()) << s;
    ASSERT_EQ(lib.vertexCount[s], mesh.vertices.size()) << s;
    for (uint32_t c = 0; c < lib.cornerCount[s]; ++c) {
      const uint32_t index = lib.indices[lib.firstIndex[s] + c];
      ASSERT_LT(index, lib.vertexCount[s]) << s;
      EXPECT_TRUE(Same(lib.corners[lib.firstCorner[s] + c], lib.vertices[lib.firstVertex[s] + index])) << s;
    }
  }
  EXPECT_EQ(lib.corners.size(), lib.indices.size());
}
}  // namespace
