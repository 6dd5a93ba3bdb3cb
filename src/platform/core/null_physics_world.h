#pragma once
// The physics world of an engine given no backend: colliders and bodies are accepted and
// nothing collides, falls or is hit by a ray. The first collider or body it is handed logs one
// warning, so a scene that expected physics says why nothing moves.
#include "platform/core/physics_world.h"

class NullPhysicsWorld final : public PhysicsWorld {
 public:
  void Step(float) override {}
  uint64_t StateHash() const override { return 0; }
  bool Raycast(const Vector3&, const Vector3&, float, bool, RaycastHit*) override { return false; }

  void AddCollider(Collider&) override { WarnOnce(); }
  void RemoveCollider(Collider&) override {}
  void MoveCollider(Collider&) override {}
  void ReshapeCollider(Collider&) override {}

  void AddBody(Rigidbody&) override { WarnOnce(); }
  void RemoveBody(Rigidbody&) override {}
  void MoveBody(Rigidbody&) override {}
  void ConfigureBody(Rigidbody&) override {}
  Vector3 Velocity(const Rigidbody&) const override { return Vector3(0.0f); }
  void SetVelocity(Rigidbody&, const Vector3&) override {}
  Vector3 AngularVelocity(const Rigidbody&) const override { return Vector3(0.0f); }
  void SetAngularVelocity(Rigidbody&, const Vector3&) override {}
  void AddForce(Rigidbody&, const Vector3&, ForceMode) override {}

 private:
  void WarnOnce();
  bool warned_ = false;
};
