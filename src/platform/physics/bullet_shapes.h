#pragma once
// Bullet shapes for the collider components, shared between colliders of the same size.
// Backend-private: included only by the Bullet backend's .cpp files.
#include <btBulletCollisionCommon.h>

#include <map>
#include <memory>
#include <tuple>

#include "platform/physics/collider.h"

// A collider's shape with its object's scale applied. `extents` per kind:
// capsule (radius, half height, radius); box: half size; sphere: (radius, radius, radius);
// hex prism: (corner on x, half height, flat side on z).
struct ShapeSize {
  Collider::Shape kind = Collider::Shape::Sphere;
  Vector3 extents{0.5f};
};

ShapeSize MeasureShape(const Collider& collider);
// Where a ray enters the shape, in the shape's own axes: the ray starts at `origin` and runs
// along the unit vector `direction`. On a hit within `maxDistance`, `distance` and the outward
// `normal` are set. A ray that starts inside the shape never enters it: no hit.
bool RayEnters(const ShapeSize& size, const Vector3& origin, const Vector3& direction, float maxDistance,
               float& distance, Vector3& normal);

// A hex prism's slanted sides as slabs |n . p| <= half, n = (z, 0, ±x/2) / |(z, x/2)| for
// extents (x, y, z): the rising one has +x/2, the falling one -x/2.
struct HexSlants {
  HexSlants() = default;
  explicit HexSlants(const Vector3& extents);
  Vector3 rising{0.0f};
  Vector3 falling{0.0f};
  float half = 0.0f;
};
// RayEnters for a hex prism of these extents and slants and a ray along (0, dy, 0), dy < 0, in
// the prism's axes: the same answer bit for bit, without the work for the sides the ray runs
// along.
bool RayDownEntersHexPrism(const Vector3& extents, const HexSlants& slants, const Vector3& origin, float dy,
                           float maxDistance, float& distance, Vector3& normal);

// A hex prism without its margin: the corners across (x, z) counter-clockwise from the one on +x,
// each side's outward normal and its distance from the centre, and half the height. Bullet
// grows the prism by `margin` all round, so the rounded prism ends at the nominal size.
struct HexPrism {
  static constexpr int kSides = 6;
  explicit HexPrism(const Vector3& extents);
  Vector2 corners[kSides];
  Vector2 normals[kSides];
  float offsets[kSides];
  float halfHeight;
  float margin;
};

// The tile shape: Bullet's hull of the prism's twelve corners, which keeps the prism itself for
// the tile contact (bullet_tile_contact.h). Tagged through Bullet's user index.
class HexPrismShape final : public btConvexHullShape {
 public:
  static constexpr int kHexPrismTag = 0x6865;
  explicit HexPrismShape(const Vector3& extents);
  const HexPrism& prism() const { return prism_; }

 private:
  HexPrism prism_;
};

class ShapeCache {
 public:
  // The shape of that size; the cache owns it and hands the same one to every caller.
  btCollisionShape* Get(const ShapeSize& size);
  // A shape that touches nothing, for a body without colliders.
  btCollisionShape* empty() { return &empty_; }

 private:
  using Key = std::tuple<int, float, float, float>;
  std::map<Key, std::unique_ptr<btCollisionShape>> shapes_;
  btEmptyShape empty_;
};
