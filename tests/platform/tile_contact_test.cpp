// The tile contact against Bullet's general convex test: a table of capsule and box poses
// against one hex tile, each query run both ways, the same contact expected from both.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/math.h"
#include "platform/physics/contact_probe.h"

namespace {

using Shape = Collider::Shape;

// The game's tile (corner 1, 0.3 high), character capsule (radius 0.35, 1.3 long) and the
// drag build's ground trigger (0.1 × 2.1 × 0.1).
const Vector3 kTile{1.0f, 0.15f, std::sqrt(3.0f) * 0.5f};
const Vector3 kCapsule{0.35f, 0.65f, 0.35f};
const Vector3 kBox{0.05f, 1.05f, 0.05f};
constexpr float kAxisHalf = 0.3f;  // half the capsule's axis between its cap centres
constexpr float kBoxMargin = 0.025f;  // the box's rounding: half its thinnest half size
constexpr float kTop = 0.15f;

// Agreement: distances and points within 1 mm, normals within about 0.06 degrees. Where the
// shapes' cores overlap, Bullet's EPA stops once its polytope is within its own accuracy and its
// point may lie up to 5 mm off. Where the closest features lie side by side, every point they
// share is a closest point and GJK returns any one of them: along y for a capsule against a
// tile's side (the strip of heights both cover), across the face for a box lying on a face.
// There the point is only held to that strip or face.
constexpr float kTolerance = 1e-3f;
constexpr float kDeepTolerance = 5e-3f;

Quaternion Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), Vector3(0.0f, 1.0f, 0.0f)); }

enum class Free { None, Height, Face };

struct Pose {
  std::string name;
  Shape kind;
  Vector3 position;
  Quaternion rotation;
  bool found;       // a contact point at all (within Bullet's breaking threshold)
  float distance;   // between the surfaces, as the geometry gives it
  Free free = Free::None;
  bool deep = false;  // the cores overlap
};

const Quaternion kUpright = Yaw(0.0f);

// Heights of the capsule's centre for its lowest point to be `gap` above the tile's top.
float Resting(float gap) { return kTop + kCapsule.y + gap; }
// The box's likewise.
float BoxResting(float gap) { return kTop + kBox.y + gap; }

// The tile's slanted side at +x, +z faces (√3/2, 1/2), its flat sides √3/2 from the centre.
const Vector2 kSlanted{std::sqrt(3.0f) * 0.5f, 0.5f};
const float kApothem = std::sqrt(3.0f) * 0.5f;
// The tile's core ends 0.01 inside its surface; its corner on +x is rounded about a core corner
// 0.01 / sin 60° inside the nominal one.
constexpr float kMargin = 0.01f;
const float kCoreCorner = 1.0f - kMargin / (std::sqrt(3.0f) * 0.5f);

const Pose kPoses[] = {
    {"resting on top", Shape::Capsule, {0.2f, Resting(0.001f), -0.1f}, kUpright, true, 0.001f},
    {"sunk a little into the top", Shape::Capsule, {-0.3f, Resting(-0.004f), 0.25f}, Yaw(40.0f), true, -0.004f},
    {"just apart, inside the threshold", Shape::Capsule, {0.0f, Resting(0.008f), 0.0f}, kUpright, true, 0.008f},
    {"just apart, beyond the threshold", Shape::Capsule, {0.0f, Resting(0.05f), 0.0f}, kUpright, false, 0.05f},
    // The lowest cap centre 0.16 above the top's core edge and 0.194 out from the flat side.
    {"on the edge of a flat side", Shape::Capsule, {0.1f, 0.3f + kAxisHalf, 1.05f}, kUpright, true,
     std::hypot(0.16f, 0.194f) - 0.35f - kMargin},
    {"on a corner", Shape::Capsule, {1.2f, 0.2f + kAxisHalf, 0.05f}, Yaw(15.0f), true, -0.1345f},
    {"against a flat side", Shape::Capsule, {0.0f, 0.1f, kApothem + 0.35f + 0.004f}, kUpright, true, 0.004f, Free::Height},
    {"against a slanted side", Shape::Capsule,
     {kSlanted.x * (kApothem + 0.352f), -0.1f, kSlanted.y * (kApothem + 0.352f)}, kUpright, true, 0.002f, Free::Height},
    {"head under the tile", Shape::Capsule, {0.1f, -kTop - kCapsule.y - 0.003f, 0.2f}, kUpright, true, 0.003f},
    {"deep, axis in the tile", Shape::Capsule, {0.1f, kTop + 0.15f, 0.1f}, kUpright, true, -0.5f, Free::None, true},
    {"deep, axis just inside a side", Shape::Capsule, {0.0f, 0.0f, 0.8f}, kUpright, true,
     -(kApothem - kMargin - 0.8f) - 0.35f - kMargin, Free::Height, true},
    {"ground trigger pressing in", Shape::Box, {0.1f, BoxResting(-0.05f), 0.2f}, Yaw(30.0f), true, -0.05f, Free::Face, true},
    {"ground trigger over an edge", Shape::Box, {0.0f, BoxResting(-0.05f), 0.86f}, Yaw(10.0f), true, -0.05f, Free::Face, true},
    // The box's core corner 0.04 from the tile's core corner: 0.005 between the surfaces.
    {"ground trigger beside a corner", Shape::Box, {kCoreCorner + 0.04f + (kBox.x - kBoxMargin) * std::sqrt(2.0f), 0.9f, 0.0f},
     Yaw(45.0f), true, 0.005f, Free::Height},
    {"ground trigger above", Shape::Box, {0.3f, BoxResting(0.005f), -0.3f}, Yaw(70.0f), true, 0.005f, Free::Face},
};

// Within the tile at the origin (its surface, `slack` outside counting as in).
bool InTile(const Vector3& p, float slack) {
  const Vector2 flat{p.x, p.z};
  return std::abs(p.y) <= kTop + slack && std::abs(flat.y) <= kApothem + slack &&
         std::abs(glm::dot(flat, kSlanted)) <= kApothem + slack &&
         std::abs(glm::dot(flat, Vector2(kSlanted.x, -kSlanted.y))) <= kApothem + slack;
}

bool InBox(const Pose& pose, const Vector3& p, float slack) {
  const Vector3 local = glm::inverse(pose.rotation) * (p - pose.position);
  return std::abs(local.x) <= kBox.x + slack && std::abs(local.y) <= kBox.y + slack &&
         std::abs(local.z) <= kBox.z + slack;
}

ProbeShape TileAt() { return {Shape::HexPrism, kTile, Vector3(0.0f), kUpright}; }
ProbeShape ShapeAt(const Pose& p) { return {p.kind, p.kind == Shape::Box ? kBox : kCapsule, p.position, p.rotation}; }

std::string Text(const Vector3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

void ExpectSame(const Pose& pose, const ProbedContact& general, const ProbedContact& tile, const std::string& order) {
  SCOPED_TRACE(pose.name + ", " + order);
  ASSERT_EQ(general.found, pose.found);
  ASSERT_EQ(tile.found, pose.found);
  if (!pose.found) return;
  const float tolerance = pose.deep ? kDeepTolerance : kTolerance;
  EXPECT_NEAR(tile.distance, general.distance, kTolerance);
  EXPECT_GT(glm::dot(tile.normal, general.normal), 1.0f - 5e-7f) << Text(tile.normal) << " against " << Text(general.normal);
  // Both on the same plane across the normal.
  const Vector3 apart = tile.point - general.point;
  EXPECT_NEAR(glm::dot(apart, general.normal), 0.0f, tolerance);
  switch (pose.free) {
    case Free::None:
      EXPECT_LT(glm::length(apart), tolerance) << Text(tile.point) << " against " << Text(general.point);
      break;
    case Free::Height: {
      EXPECT_LT(glm::length(Vector2(apart.x, apart.z)), tolerance) << Text(tile.point) << " against " << Text(general.point);
      // Both in the strip of heights both shapes' cores cover.
      const float half = pose.kind == Shape::Box ? kBox.y - kBoxMargin : kAxisHalf;
      const float low = std::max(pose.position.y - half, -kTop);
      const float high = std::min(pose.position.y + half, kTop);
      for (float y : {tile.point.y, general.point.y}) {
        EXPECT_GE(y, low - tolerance);
        EXPECT_LE(y, high + tolerance);
      }
      break;
    }
    case Free::Face:
      // Both where the box and the tile meet (on either surface).
      for (const Vector3& p : {tile.point, general.point}) {
        const float slack = std::abs(pose.distance) + tolerance;
        EXPECT_TRUE(InTile(p, slack) && InBox(pose, p, slack)) << Text(p);
      }
      break;
  }
}

TEST(TileContactTest, EveryPoseGivesBulletsContact) {
  for (const Pose& pose : kPoses) {
    const ProbeShape tile = TileAt();
    const ProbeShape shape = ShapeAt(pose);
    ExpectSame(pose, ProbeContact(shape, tile, {.tileContacts = false}), ProbeContact(shape, tile, {}), "shape first");
    ExpectSame(pose, ProbeContact(tile, shape, {.tileContacts = false}), ProbeContact(tile, shape, {}), "tile first");
    const ProbedContact c = ProbeContact(shape, tile, {});
    if (c.found) {
      SCOPED_TRACE(pose.name);
      EXPECT_NEAR(c.distance, pose.distance, 1e-4f);
    }
  }
}

TEST(TileContactTest, ATileTurnedOrMovedCarriesItsContactAlong) {
  // The whole table again about a tile turned a sixth (its own symmetry) and moved far off.
  const Vector3 offset{40.0f, -12.0f, 25.0f};
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.name);
    const ProbeShape tile{Shape::HexPrism, kTile, offset, Yaw(60.0f)};
    ProbeShape shape = ShapeAt(pose);
    shape.position = offset + Yaw(60.0f) * pose.position;
    shape.rotation = Yaw(60.0f) * pose.rotation;
    const ProbedContact moved = ProbeContact(shape, tile, {});
    const ProbedContact here = ProbeContact(ShapeAt(pose), TileAt(), {});
    ASSERT_EQ(moved.found, here.found);
    if (!here.found) continue;
    EXPECT_NEAR(moved.distance, here.distance, 1e-5f);
    EXPECT_GT(glm::dot(moved.normal, Yaw(60.0f) * here.normal), 1.0f - 1e-6f);
    const Vector3 point = offset + Yaw(60.0f) * here.point;
    EXPECT_LT(glm::length(moved.point - point), 1e-4f);
  }
}

TEST(TileContactTest, AShapeLeaningInTheTilesAxesGetsBulletsOwnTest) {
  // Tilted a little: the tile contact hands the pair to the general test, which answers alone.
  const Quaternion lean = glm::angleAxis(glm::radians(3.0f), glm::normalize(Vector3(1.0f, 0.0f, 0.4f)));
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.name);
    ProbeShape shape = ShapeAt(pose);
    shape.rotation = lean * shape.rotation;
    const ProbedContact general = ProbeContact(shape, TileAt(), {.tileContacts = false});
    const ProbedContact tile = ProbeContact(shape, TileAt(), {});
    ASSERT_EQ(tile.found, general.found);
    EXPECT_EQ(tile.distance, general.distance);
    EXPECT_EQ(tile.point, general.point);
    EXPECT_EQ(tile.normal, general.normal);
  }
}

}  // namespace
