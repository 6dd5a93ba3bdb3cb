// What the renderer skips before drawing: spheres against a view's frustum.
#include <gtest/gtest.h>

#include "platform/render/camera_view.h"
#include "platform/render/frustum.h"
#include "platform/render/shape_mesh.h"

namespace {
// A camera at the origin looking along +z, 60 degrees high, square screen, clips 0.3 to 100.
const CameraView kView(Vector3(0.0f), Quaternion(1, 0, 0, 0), 60.0f, 0.3f, 100.0f, Vector2(100, 100));

TEST(RenderCull, SpheresAreKeptWhenAnyPartOfThemMayShow) {
  struct Case {
    const char* what;
    Vector3 centre;
    float radius;
    bool kept;
  };
  // At depth 10 the view reaches 10 tan 30° = 5.77 to each side. What decides is the distance to
  // the slanted side plane: a centre at y = 6.2 lies 6.2 cos 30° - 10 sin 30° = 0.37 outside, less
  // than its radius of 1, while y = 8 lies 1.93 outside. At x = 20 it is 12.3, which radius 15
  // spans and radius 1 does not.
  const Case cases[] = {
      {"straight ahead", {0, 0, 10}, 0.5f, true},
      {"behind the camera", {0, 0, -5}, 0.5f, false},
      {"beyond the far clip", {0, 0, 105}, 1.0f, false},
      {"across the far clip", {0, 0, 100.5f}, 1.0f, true},
      {"off to the right", {20, 0, 10}, 1.0f, false},
      {"off to the right but reaching in", {20, 0, 10}, 15.0f, true},
      {"above the top edge", {0, 8, 10}, 1.0f, false},
      {"just across the top edge", {0, 6.2f, 10}, 1.0f, true},
  };
  const Frustum frustum(kView.viewProjection());
  for (const Case& c : cases) EXPECT_EQ(frustum.Overlaps(c.centre, c.radius), c.kept) << c.what;
}

TEST(RenderCull, ACasterIsKeptWhenItsShadowMayFallInView) {
  const Vector3 down(0, -1, 0);
  struct Case {
    const char* what;
    Vector3 centre;
    Vector3 light;
    bool kept;
  };
  // The answer may err towards keeping. The caster slanting left from x = 30 has already sunk to y
  // = -24.2 when it reaches the right edge at x = 5.8, so its path misses the view, yet it must be
  // kept.
  const Case cases[] = {
      {"in view", {0, 0, 10}, down, true},
      {"above the view, light from above", {0, 30, 10}, down, true},
      {"below the view, light from above", {0, -30, 10}, down, false},
      {"above the view, light from below", {0, 30, 10}, -down, false},
      {"off to the right, light slanting left", {30, 0, 10}, glm::normalize(Vector3(-1, -1, 0)), true},
      {"off to the right, light slanting right", {30, 0, 10}, glm::normalize(Vector3(1, -1, 0)), false},
      {"behind the camera, light going forward", {0, 0, -5}, vec3::kForward, true},
      {"behind the camera, light going back", {0, 0, -5}, -vec3::kForward, false},
  };
  const Frustum frustum(kView.viewProjection());
  for (const Case& c : cases) EXPECT_EQ(frustum.MayShadow(c.centre, 0.5f, c.light), c.kept) << c.what;
}

TEST(RenderCull, AShapesSphereFollowsItsPlacementAndLargestScale) {
  const ShapeLibrary shapes = ShapeLibrary::Build();
  const glm::vec4 hex = shapes.bounds[static_cast<int>(Shape::Hex)];
  EXPECT_NEAR(hex.w, std::sqrt(1.0f + 0.1f * 0.1f), 1e-4f);  // a corner of the top or bottom
  const glm::vec4 cone = shapes.bounds[static_cast<int>(Shape::Cone)];
  EXPECT_NEAR(cone.y, 0.5f, 1e-5f);  // its base stands on the origin

  const glm::mat4 placed = PoseMatrix(Vector3(3, 4, 5), glm::angleAxis(0.7f, vec3::kUp), Vector3(2, 1, 0.5f));
  const glm::vec4 world = WorldBound(placed, hex);
  EXPECT_NEAR(glm::length(Vector3(world) - Vector3(3, 4, 5)), 0.0f, 1e-4f);
  // Uneven scale would stretch the sphere, so the largest factor sets the radius: about 1.005 * 2
  // = 2.01.
  EXPECT_NEAR(world.w, hex.w * 2.0f, 1e-4f);
}
}  // namespace
