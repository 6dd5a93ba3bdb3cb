/*
 * Keeps a body's settings in the component and passes changes on to the physics world while the
 * body is in one. `world_` picks the path: setters store the value first, then call ConfigureBody
 * if it is set. Linear velocity is read from the world while inside it and from pendingVelocity_
 * outside, and the enter and leave hooks carry it across.
 */
#include "platform/physics/rigidbody.h"

#include <cassert>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/physics_world.h"

Rigidbody::Rigidbody() = default;

// velocity() takes the source's live velocity if it is simulated. The copy starts outside the
// world and hands that velocity over on entering.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      kinematic_(other.kinematic_),
      useGravity_(other.useGravity_),
      constraints_(other.constraints_),
      pendingVelocity_(other.velocity()) {}

Rigidbody::~Rigidbody() {
  // The engine always takes a component out of the scene before deleting it.
  assert(!world_ && "rigidbody deleted while still in the physics world");
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
  // The negated comparison also refuses NaN, which compares false with everything; 0, -1 and
  // infinity leave the old mass in place.
  if (!(mass > 0.0f) || !std::isfinite(mass)) return;  // a body has a positive mass
  mass_ = mass;
  if (world_) world_->ConfigureBody(*this);
}

void Rigidbody::SetDrag(float drag) {
  if (!(drag >= 0.0f) || !std::isfinite(drag)) return;
  drag_ = drag;
  if (world_) world_->ConfigureBody(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  if (world_) world_->ConfigureBody(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
  if (useGravity_ == useGravity) return;
  useGravity_ = useGravity;
  if (world_) world_->ConfigureBody(*this);
}

void Rigidbody::SetConstraints(uint32_t constraints) {
  if (constraints_ == constraints) return;
  constraints_ = constraints;
  if (world_) world_->ConfigureBody(*this);
}

Vector3 Rigidbody::velocity() const { return world_ ? world_->Velocity(*this) : pendingVelocity_; }

void Rigidbody::SetVelocity(const Vector3& v) {
  if (!IsFinite(v)) return;
  if (world_) {
    world_->SetVelocity(*this, v);
  } else {
    pendingVelocity_ = v;
  }
}

Vector3 Rigidbody::angularVelocity() const {
  return world_ ? world_->AngularVelocity(*this) : Vector3(0.0f);
}

void Rigidbody::SetAngularVelocity(const Vector3& v) {
  // Unlike linear velocity, nothing is stored for a body outside the world: the call is dropped.
  if (world_ && IsFinite(v)) world_->SetAngularVelocity(*this, v);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (world_ && IsFinite(force)) world_->AddForce(*this, force, mode);
}

void Rigidbody::OnEnterScene() {
  if (world_ || !Engine::exists()) return;
  world_ = &Engine::current().physics();
  world_->AddBody(*this);
  world_->SetVelocity(*this, pendingVelocity_);
}

void Rigidbody::OnLeaveScene() {
  if (!world_) return;
  // Must be read before `world_` is cleared and the body removed, or the velocity would be lost
  // for a later re-entry.
  pendingVelocity_ = world_->Velocity(*this);
  PhysicsWorld* world = world_;
  world_ = nullptr;
  world->RemoveBody(*this);
}

void Rigidbody::OnTransformChanged() {
  if (world_) world_->MoveBody(*this);
}
