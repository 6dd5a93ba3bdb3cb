// Where the shadow map lies as the camera moves.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/shadow_frame.h"

namespace {

// A world point's place in the map, in texels across and in depth units along the light.
Vector3 MapTexel(const glm::mat4& lightViewProj, const Vector3& world) {
  const glm::vec4 ndc = lightViewProj * glm::vec4(world, 1.0f);
  return Vector3((ndc.x * 0.5f + 0.5f) * kShadowMapSize, (ndc.y * 0.5f + 0.5f) * kShadowMapSize, ndc.z);
}

float Fraction(float texels) { return texels - std::floor(texels); }

// The map's texels lie on a grid fixed to the world: as the camera glides (by parts of a texel or
// by many), a point on the floor keeps its place within its texel, so its shadow's edge stays put;
// the focus stays near the middle of the map; and a camera that moves far less than a texel keeps
// the very frame of the one before.
TEST(ShadowFrameTest, TheMapMovesInWholeTexelsOfAGridFixedToTheWorld) {
  const Vector3 light = glm::normalize(Vector3(0.4f, -1.0f, 0.3f));
  const Vector3 forward = glm::normalize(Vector3(0.0f, -0.6f, 1.0f));
  const Vector3 start(1.3f, 9.0f, -7.2f);
  const Vector3 floorPoint(2.17f, 0.1f, 5.43f);
  const Vector3 first = MapTexel(ShadowViewProjection(light, start, forward), floorPoint);
  const Vector3 moves[] = {{0.013f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.047f}, {0.031f, -0.02f, 0.011f},
                           {2.5f, 0.0f, 3.7f},   {-11.0f, 1.0f, 6.0f}};
  for (const Vector3& move : moves) {
    const glm::mat4 frame = ShadowViewProjection(light, start + move, forward);
    const Vector3 now = MapTexel(frame, floorPoint);
    EXPECT_NEAR(Fraction(now.x), Fraction(first.x), 2e-3f) << move.x << " " << move.z;
    EXPECT_NEAR(Fraction(now.y), Fraction(first.y), 2e-3f) << move.x << " " << move.z;
    const Vector3 focus = MapTexel(frame, start + move + forward * (kShadowHalfExtent * 0.6f));
    EXPECT_NEAR(focus.x, kShadowMapSize / 2.0f, 1.0f);
    EXPECT_NEAR(focus.y, kShadowMapSize / 2.0f, 1.0f);
  }
  EXPECT_EQ(ShadowViewProjection(light, start + Vector3(1e-4f, 0.0f, 0.0f), forward),
            ShadowViewProjection(light, start, forward));
}

}  // namespace
