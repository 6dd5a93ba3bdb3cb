#pragma once
// The physics backend's interface: the world behind the Rigidbody and collider components. The
// engine owns one, made by the factory in its options, and steps it in its fixed-step phase.
// Backends: Bullet (platform/physics/bullet_backend.h) and the null world an engine has when given none.
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/core/math.h"

class Collider;
class Rigidbody;
struct RaycastHit;
enum class ForceMode;

class PhysicsWorld {
 public:
  virtual ~PhysicsWorld() = default;
  // One fixed step of `dt` seconds, then the contact and trigger events of that step.
  virtual void Step(float dt) = 0;
  // A hash of the positions and velocities of all bodies, for determinism checks.
  virtual uint64_t StateHash() const = 0;
  // The nearest hit along the ray (see Physics::Raycast); `hit` may be null.
  virtual bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                       bool hitTriggers, RaycastHit* hit) = 0;

  // --- Component side: colliders and bodies report here as they come and go ---
  // A collider enters or leaves the world (enabled on an active object, or not).
  virtual void AddCollider(Collider& collider) = 0;
  virtual void RemoveCollider(Collider& collider) = 0;
  // Its transform (or a parent's) was written: a collider without a body of its own follows.
  virtual void MoveCollider(Collider& collider) = 0;
  // Its shape, centre or trigger flag changed.
  virtual void ReshapeCollider(Collider& collider) = 0;

  virtual void AddBody(Rigidbody& body) = 0;
  virtual void RemoveBody(Rigidbody& body) = 0;
  // The body's transform was written: teleport it there, keeping its velocity.
  virtual void MoveBody(Rigidbody& body) = 0;
  // Mass, drag, kinematic flag, gravity or constraints changed.
  virtual void ConfigureBody(Rigidbody& body) = 0;
  virtual Vector3 Velocity(const Rigidbody& body) const = 0;
  virtual void SetVelocity(Rigidbody& body, const Vector3& velocity) = 0;
  virtual Vector3 AngularVelocity(const Rigidbody& body) const = 0;
  virtual void SetAngularVelocity(Rigidbody& body, const Vector3& velocity) = 0;
  virtual void AddForce(Rigidbody& body, const Vector3& force, ForceMode mode) = 0;
};

// Values handed to the physics world must be finite; the components drop the others.
inline bool IsFinite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
