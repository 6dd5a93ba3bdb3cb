#include "platform/physics/collider.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {
// Sizes from content are clamped into a range Bullet can work with (NaN becomes the minimum).
float ValidSize(float v) {
  constexpr float kMin = 1e-4f;
  constexpr float kMax = 1e5f;
  return v > kMin ? std::min(v, kMax) : kMin;
}
}  // namespace

Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), center_(other.center_) {}

Collider::~Collider() {
  // The engine always takes a component out of the scene before deleting it.
  assert(!world_ && "collider deleted while still in the physics world");
  if (world_) world_->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vector3& c) {
  if (!IsFinite(c)) return;
  center_ = c;
  ShapeChanged();
}

Bounds Collider::bounds() const {
  const Transform& t = transform();
  const Vector3 local = LocalExtents() * glm::abs(t.lossyScale());
  // The box around a rotated box: each world axis gathers the absolute projections.
  const glm::mat3 r = glm::mat3_cast(t.rotation());
  const glm::mat3 a(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
  return Bounds{t.TransformPoint(center_), a * local};
}

Rigidbody* Collider::attachedRigidbody() const {
  for (GameObject* o = gameObject(); o; o = o->parent()) {
    if (auto* body = o->GetComponent<Rigidbody>()) return body;
  }
  return nullptr;
}

void Collider::OnEnterScene() {
  if (world_ || !Engine::exists()) return;
  world_ = &Engine::current().physics();
  world_->AddCollider(*this);
}

void Collider::OnLeaveScene() {
  if (!world_) return;
  PhysicsWorld* world = world_;
  world_ = nullptr;
  world->RemoveCollider(*this);
}

void Collider::OnTransformChanged() {
  if (world_) world_->MoveCollider(*this);
}

void Collider::ShapeChanged() {
  if (world_) world_->ReshapeCollider(*this);
}

// ---------------------------------------------------------------- shapes

Vector3 CapsuleCollider::LocalExtents() const { return {radius_, std::max(height_ * 0.5f, radius_), radius_}; }

void CapsuleCollider::SetRadius(float r) {
  radius_ = ValidSize(r);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = ValidSize(h);
  ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
  size_ = {ValidSize(s.x), ValidSize(s.y), ValidSize(s.z)};
  ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
  radius_ = ValidSize(r);
  ShapeChanged();
}

Vector3 HexCollider::LocalExtents() const {
  // Pointy corners on x: a corner at `radius`, a flat side at the apothem on z.
  return {radius_, height_ * 0.5f, radius_ * std::sqrt(3.0f) * 0.5f};
}

void HexCollider::SetRadius(float r) {
  radius_ = ValidSize(r);
  ShapeChanged();
}

void HexCollider::SetHeight(float h) {
  height_ = ValidSize(h);
  ShapeChanged();
}
