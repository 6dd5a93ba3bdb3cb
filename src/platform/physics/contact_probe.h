#pragma once
// One narrow-phase query between two shapes as the Bullet world makes it, for tests that hold
// the tile contact against Bullet's general convex test (BulletOptions::tileContacts).
#include "platform/physics/bullet_backend.h"
#include "platform/physics/collider.h"

// A shape at a pose; `extents` as the world measures a collider (see ShapeSize).
struct ProbeShape {
  Collider::Shape kind = Collider::Shape::Sphere;
  Vector3 extents{0.5f};
  Vector3 position{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The contact point a first query of a fresh pair leaves: `point` on the second shape, `normal`
// from the second towards the first, `distance` between their surfaces (negative: overlap).
struct ProbedContact {
  bool found = false;
  float distance = 0.0f;
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
};

ProbedContact ProbeContact(const ProbeShape& first, const ProbeShape& second, const BulletOptions& options);
