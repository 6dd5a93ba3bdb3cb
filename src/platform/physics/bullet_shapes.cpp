#include "platform/physics/bullet_shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr float kMinExtent = 1e-4f;
// Margin of hull and box shapes. Bullet grows a hull outwards by its margin, so the hull's
// points are pulled in by the same amount: a tile ends exactly at its nominal size and
// neighbouring tiles touch without a gap.
constexpr float kMargin = 0.01f;

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

std::unique_ptr<btCollisionShape> Make(const ShapeSize& size) {
  const Vector3& e = size.extents;
  switch (size.kind) {
    case Collider::Shape::Capsule:
      return std::make_unique<btCapsuleShape>(e.x, 2.0f * (e.y - e.x));
    case Collider::Shape::Box: {
      auto box = std::make_unique<btBoxShape>(btVector3(e.x, e.y, e.z));
      box->setMargin(std::min(0.04f, 0.5f * std::min({e.x, e.y, e.z})));
      return box;
    }
    case Collider::Shape::Sphere:
      return std::make_unique<btSphereShape>(e.x);
    case Collider::Shape::HexPrism:
      return std::make_unique<HexPrismShape>(e);
  }
  return std::make_unique<btSphereShape>(e.x);
}
}  // namespace

HexPrism::HexPrism(const Vector3& e) {
  // Corners (±x, 0) and (±x/2, ±z); each side is moved in by the margin.
  const float x = e.x;
  const float z = e.z;
  margin = std::min(kMargin, 0.2f * std::min({x, e.y, z}));
  const float side = std::sqrt(z * z + 0.25f * x * x);  // length of the slanted side's normal (z, x/2)
  const float d = z * x / side - margin;                  // inset distance of the slanted sides
  const float zIn = z - margin;
  const float xCorner = d * side / z;
  const float xSide = (d * side - 0.5f * x * zIn) / z;
  halfHeight = e.y - margin;
  corners[0] = {xCorner, 0.0f};
  corners[1] = {xSide, zIn};
  corners[2] = {-xSide, zIn};
  corners[3] = {-xCorner, 0.0f};
  corners[4] = {-xSide, -zIn};
  corners[5] = {xSide, -zIn};
  for (int i = 0; i < kSides; ++i) {
    const Vector2 along = corners[(i + 1) % kSides] - corners[i];
    normals[i] = glm::normalize(Vector2(along.y, -along.x));  // counter-clockwise: outwards on the right
    offsets[i] = glm::dot(normals[i], corners[i]);
  }
}

HexPrismShape::HexPrismShape(const Vector3& extents) : prism_(extents) {
  for (float y : {-prism_.halfHeight, prism_.halfHeight}) {
    for (const Vector2& c : prism_.corners) addPoint(btVector3(c.x, y, c.y), false);
  }
  recalcLocalAabb();
  setMargin(prism_.margin);
  setUserIndex(kHexPrismTag);
}

ShapeSize MeasureShape(const Collider& collider) {
  const Vector3 s = collider.transform().lossyScale();
  const Vector3 local = collider.LocalExtents();
  ShapeSize size{collider.shape(), local};
  Vector3& e = size.extents;
  switch (size.kind) {
    case Collider::Shape::Capsule: {
      const float r = local.x * MaxAbs(s.x, s.z);
      e = {r, local.y * std::abs(s.y), r};
      break;
    }
    case Collider::Shape::Sphere:
      e = Vector3(local.x * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}));
      break;
    case Collider::Shape::Box:
    case Collider::Shape::HexPrism:
      e = local * glm::abs(s);
      break;
  }
  for (int i = 0; i < 3; ++i) {
    e[i] = std::isfinite(e[i]) ? std::max(e[i], kMinExtent) : kMinExtent;
  }
  if (size.kind == Collider::Shape::Capsule) e.y = std::max(e.y, e.x);  // a short capsule is a sphere
  return size;
}

namespace {
// A ray against a convex shape given as slabs (pairs of parallel planes |n . p| <= half).
struct SlabRay {
  const Vector3& origin;
  const Vector3& direction;
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  Vector3 normal{0.0f};
  bool parallelOutside = false;

  void Add(const Vector3& n, float half) {
    const float at = glm::dot(n, origin);
    const float rate = glm::dot(n, direction);
    if (std::abs(rate) < 1e-12f) {
      parallelOutside = parallelOutside || std::abs(at) > half;
      return;
    }
    float t0 = (-half - at) / rate;
    float t1 = (half - at) / rate;
    Vector3 face = -n;  // moving along +n, the ray comes in through the -n face
    if (t0 > t1) {
      std::swap(t0, t1);
      face = n;
    }
    if (t0 > enter) {
      enter = t0;
      normal = face;
    }
    exit = std::min(exit, t1);
  }

  bool Hit(float maxDistance, float& distance, Vector3& n) const {
    // enter < 0: the ray starts inside.
    if (parallelOutside || enter > exit || enter < 0.0f || enter > maxDistance) return false;
    distance = enter;
    n = normal;
    return true;
  }
};

// Entry into a sphere of radius r around `center`; false when the ray starts inside it.
bool RayEntersSphere(const Vector3& center, float r, const Vector3& origin, const Vector3& direction,
                     float maxDistance, float& distance, Vector3& normal) {
  const Vector3 o = origin - center;
  const float b = glm::dot(o, direction);
  const float c = glm::dot(o, o) - r * r;
  if (c < 0.0f) return false;
  const float disc = b * b - c;
  if (disc < 0.0f) return false;
  const float t = -b - std::sqrt(disc);
  if (t < 0.0f || t > maxDistance) return false;
  distance = t;
  normal = (o + direction * t) / r;
  return true;
}

bool RayEntersCapsule(const Vector3& e, const Vector3& origin, const Vector3& direction, float maxDistance,
                      float& distance, Vector3& normal) {
  const float r = e.x;
  const float h = e.y - e.x;  // half the length of the axis between the cap centres
  const Vector3 nearest(0.0f, std::clamp(origin.y, -h, h), 0.0f);
  if (glm::dot(origin - nearest, origin - nearest) < r * r) return false;  // starts inside
  bool found = false;
  float best = maxDistance;
  Vector3 bestNormal{0.0f};
  // The side: an infinite cylinder about y, kept between the caps.
  const float a = direction.x * direction.x + direction.z * direction.z;
  const float b = origin.x * direction.x + origin.z * direction.z;
  const float c = origin.x * origin.x + origin.z * origin.z - r * r;
  if (a > 1e-12f && c > 0.0f) {
    const float disc = b * b - a * c;
    if (disc >= 0.0f) {
      const float t = (-b - std::sqrt(disc)) / a;
      const Vector3 p = origin + direction * t;
      if (t >= 0.0f && t <= best && std::abs(p.y) <= h) {
        found = true;
        best = t;
        bestNormal = Vector3(p.x, 0.0f, p.z) / r;
      }
    }
  }
  for (float end : {-h, h}) {
    float t;
    Vector3 n;
    if (RayEntersSphere({0.0f, end, 0.0f}, r, origin, direction, best, t, n)) {
      found = true;
      best = t;
      bestNormal = n;
    }
  }
  if (found) {
    distance = best;
    normal = bestNormal;
  }
  return found;
}
}  // namespace

bool RayEnters(const ShapeSize& size, const Vector3& origin, const Vector3& direction, float maxDistance,
               float& distance, Vector3& normal) {
  const Vector3& e = size.extents;
  switch (size.kind) {
    case Collider::Shape::Capsule:
      return RayEntersCapsule(e, origin, direction, maxDistance, distance, normal);
    case Collider::Shape::Sphere:
      return RayEntersSphere(vec3::kZero, e.x, origin, direction, maxDistance, distance, normal);
    case Collider::Shape::Box: {
      SlabRay ray{origin, direction};
      ray.Add(vec3::kRight, e.x);
      ray.Add(vec3::kUp, e.y);
      ray.Add(vec3::kForward, e.z);
      return ray.Hit(maxDistance, distance, normal);
    }
    case Collider::Shape::HexPrism: {
      // Top and bottom, the flat sides on z, and the two pairs of slanted sides.
      const HexSlants slants(e);
      SlabRay ray{origin, direction};
      ray.Add(vec3::kUp, e.y);
      ray.Add(vec3::kForward, e.z);
      ray.Add(slants.rising, slants.half);
      ray.Add(slants.falling, slants.half);
      return ray.Hit(maxDistance, distance, normal);
    }
  }
  return false;
}

HexSlants::HexSlants(const Vector3& e) {
  const float length = std::sqrt(e.z * e.z + 0.25f * e.x * e.x);
  half = e.z * e.x / length;
  rising = Vector3(e.z, 0.0f, 0.5f * e.x) / length;
  falling = Vector3(e.z, 0.0f, -0.5f * e.x) / length;
}

bool RayDownEntersHexPrism(const Vector3& e, const HexSlants& slants, const Vector3& origin, float dy,
                           float maxDistance, float& distance, Vector3& normal) {
  // The ray runs along the sides: it is between each pair of them all the way, or misses (as
  // SlabRay finds for a slab it runs along).
  if (std::abs(origin.z) > e.z || std::abs(glm::dot(slants.rising, origin)) > slants.half ||
      std::abs(glm::dot(slants.falling, origin)) > slants.half) {
    return false;
  }
  SlabRay ray{origin, Vector3(0.0f, dy, 0.0f)};
  ray.Add(vec3::kUp, e.y);
  return ray.Hit(maxDistance, distance, normal);
}

btCollisionShape* ShapeCache::Get(const ShapeSize& size) {
  const Key key{static_cast<int>(size.kind), size.extents.x, size.extents.y, size.extents.z};
  auto it = shapes_.find(key);
  if (it == shapes_.end()) it = shapes_.emplace(key, Make(size)).first;
  return it->second.get();
}
