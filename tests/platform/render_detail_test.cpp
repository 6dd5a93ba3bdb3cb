// Which stand-in shape the camera draws, and that the stand-ins match what they replace.
#include <gtest/gtest.h>

#include "platform/render/frustum.h"
#include "platform/render/shape_detail.h"

namespace {
// A camera 10 up looking along +z, 60 degrees high, on a 1280 x 720 screen.
const CameraView kView(Vector3(0, 10, 0), Quaternion(1, 0, 0, 0), 60.0f, 0.3f, 300.0f, Vector2(1280, 720));

Shape Seen(Shape shape, const glm::mat4& model) {
  const ShapeLibrary shapes = ShapeLibrary::Build();
  return SeenShape(kView, model, shape, WorldBound(model, shapes.bounds[static_cast<int>(shape)]));
}

glm::mat4 At(const Vector3& p, const Quaternion& r = Quaternion(1, 0, 0, 0), float scale = 1.0f) {
  return PoseMatrix(p, r, Vector3(scale));
}

TEST(RenderDetail, TheCameraDrawsLighterShapesWhereTheDifferenceCannotShow) {
  const Quaternion upsideDown = glm::angleAxis(3.14159265f, vec3::kForward);
  struct Case {
    const char* what;
    Shape shape;
    glm::mat4 model;
    Shape seen;
  };
  const Case cases[] = {
      {"tile below the eye", Shape::Hex, At({0, 0, 20}), Shape::HexNoBottom},
      {"tile far below the eye, far away", Shape::Hex, At({0, -40, 250}), Shape::HexNoBottom},
      {"tile overhead: its bottom shows", Shape::Hex, At({0, 12, 20}), Shape::Hex},
      {"tile whose bottom is level with the eye", Shape::Hex, At({0, 10.1f, 20}), Shape::HexNoBottom},
      {"tile just above that", Shape::Hex, At({0, 10.2f, 20}), Shape::Hex},
      {"tile upside down below the eye", Shape::Hex, At({0, 0, 20}, upsideDown), Shape::Hex},
      {"sphere close by", Shape::Sphere, At({0, 10, 5}), Shape::Sphere},
      {"sphere far off", Shape::Sphere, At({0, 10, 60}), Shape::CoarseSphere},
      {"big sphere far off", Shape::Sphere, At({0, 10, 60}, Quaternion(1, 0, 0, 0), 8.0f), Shape::Sphere},
      {"sphere around the eye", Shape::Sphere, At({0, 10, 0}, Quaternion(1, 0, 0, 0), 0.01f), Shape::Sphere},
      {"capsule far off", Shape::Capsule, At({3, 8, 80}), Shape::CoarseCapsule},
      {"face far off", Shape::FacePatch, At({0, 10, 60}), Shape::CoarseFace},
      {"box far off: nothing lighter", Shape::Box, At({0, 10, 60}), Shape::Box},
      {"lava plane", Shape::LavaGrid, At({0, -30, 0}, Quaternion(1, 0, 0, 0), 400.0f), Shape::LavaGrid},
  };
  for (const Case& c : cases) EXPECT_EQ(static_cast<int>(Seen(c.shape, c.model)), static_cast<int>(c.seen)) << c.what;
}

TEST(RenderDetail, PixelRadiusFollowsDistanceAndScreenHeight) {
  // 60 degrees high on 720 rows: a unit at depth d spans 360 / (d tan 30°) pixels.
  EXPECT_NEAR(PixelRadius(kView, glm::vec4(0, 10, 20, 1)), 360.0f / (20.0f * std::tan(0.5235988f)), 0.05f);
  EXPECT_NEAR(PixelRadius(kView, glm::vec4(0, 10, 40, 1)) * 2.0f, PixelRadius(kView, glm::vec4(0, 10, 20, 1)), 1e-3f);
  EXPECT_GT(PixelRadius(kView, glm::vec4(0, 10, -5, 1)), 1.0e6f);  // behind the eye: never coarse
}

// A stand-in must never be larger than what it stands for, or it would cast or cover more.
TEST(RenderDetail, StandInsFitInsideTheirShapes) {
  const ShapeLibrary shapes = ShapeLibrary::Build();
  for (int s = 0; s < kShapeCount; ++s) {
    const Shape shape = static_cast<Shape>(s);
    for (const Shape stand : {CoarseOf(shape), CasterOf(shape)}) {
      if (stand == shape || stand == Shape::Count) continue;
      const glm::vec4 own = shapes.bounds[s];
      for (const ShapeVertex& v : BuildShape(stand).vertices) {
        EXPECT_LE(glm::length(v.position - Vector3(own)), own.w + 1e-4f) << s;
      }
      EXPECT_LT(shapes.cornerCount[static_cast<int>(stand)], shapes.cornerCount[s]) << s;
    }
  }
}

// The tile drawn from above is the whole tile less the triangles that face down.
TEST(RenderDetail, ATileSeenFromAboveLacksOnlyItsBottom) {
  const std::vector<ShapeVertex> whole = BuildShape(Shape::Hex).Corners();
  const std::vector<ShapeVertex> open = BuildShape(Shape::HexNoBottom).Corners();
  std::vector<ShapeVertex> kept;
  for (size_t t = 0; t + 2 < whole.size(); t += 3) {
    if (whole[t].normal.y < -0.99f) continue;
    kept.insert(kept.end(), whole.begin() + static_cast<long>(t), whole.begin() + static_cast<long>(t) + 3);
  }
  ASSERT_EQ(kept.size(), open.size());
  ASSERT_LT(open.size(), whole.size());
  for (size_t i = 0; i < open.size(); ++i) {
    EXPECT_EQ(kept[i].position, open[i].position) << i;
    EXPECT_EQ(kept[i].normal, open[i].normal) << i;
  }
}
}  // namespace
