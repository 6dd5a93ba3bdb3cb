/*
 * Stores a pose relative to the parent and works out the world pose on demand, caching it until
 * this object or one above it changes. Each setter keeps the pose from before the change, writes
 * the local values, then calls Changed, which marks the subtree stale and notifies the owner.
 * World-space setters first convert into the parent's space and then follow the same path.
 * DrawnPose blends from the kept pose to the current one.
 */
#include "platform/core/transform.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

// Starting at the current frame makes KeepSubtreePose pass over an object in the frame it was
// made, when it has no earlier pose to blend from.
Transform::Transform(GameObject* owner) : owner_(owner), keptFrame_(owner->engine_->frameCount()) {}

void Transform::KeepDrawnPose() {
  const Engine& engine = *owner_->engine_;
  // Has to run before the local values are written, since the pose to keep is computed from them
  // when the cache is stale.
  if (engine.keepsDrawnPoses()) KeepSubtreePose(engine.frameCount());
}

// An object kept in this frame has its subtree kept too: whatever moved it walked below it.
void Transform::KeepSubtreePose(uint64_t frame) {
  // Only the first change in a frame keeps a pose; a second would replace the frame's starting
  // pose with a halfway one.
  if (keptFrame_ == frame) return;
  UpdateCache();
  kept_ = {worldPosition_, worldRotation_, worldScale_};
  keptFrame_ = frame;
  keptBeforeIt_ = true;
  for (const auto& child : owner_->children()) child->transform_.KeepSubtreePose(frame);
}

WorldPose Transform::DrawnPose() const {
  UpdateCache();
  const WorldPose now{worldPosition_, worldRotation_, worldScale_};
  const Engine& engine = *owner_->engine_;
  const float blend = engine.drawnBlend();
  // With no pose kept in this frame there is nothing to blend from, and the object is drawn where
  // it stands.
  if (!keptBeforeIt_ || keptFrame_ != engine.frameCount() || blend >= 1.0f) return now;
  // Turns between two frames are small: a normalised straight blend is as good as a slerp.
  const Quaternion to = glm::dot(kept_.rotation, now.rotation) < 0.0f ? -now.rotation : now.rotation;
  // A quaternion and its negative are the same rotation, so the sign picked for the target makes
  // the blend take the shorter way round.
  return {glm::mix(kept_.position, now.position, blend), glm::normalize(glm::mix(kept_.rotation, to, blend)),
          glm::mix(kept_.scale, now.scale, blend)};
}

void Transform::SetLocalPosition(const Vector3& p) {
  KeepDrawnPose();
  localPosition_ = p;
  Changed(true);
}

void Transform::SetLocalRotation(const Quaternion& r) {
  KeepDrawnPose();
  localRotation_ = glm::normalize(r);
  Changed(true);
}

void Transform::SetLocalScale(const Vector3& s) {
  KeepDrawnPose();
  localScale_ = s;
  Changed(true);
}

void Transform::UpdateCache() const {
  if (cacheValid_) return;
  const GameObject* parent = owner_->parent();
  if (!parent) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  } else {
    const Transform& p = parent->transform();
    // Climbs as far as the nearest ancestor with a valid cache, so the parent's world fields can
    // be read directly below.
    p.UpdateCache();
    worldRotation_ = glm::normalize(p.worldRotation_ * localRotation_);
    // Scale, then turn, then offset: under an unturned parent at (10, 0, 0) with scale 2, local
    // (1, 0, 0) lands at (12, 0, 0).
    worldPosition_ = p.worldPosition_ + p.worldRotation_ * (p.worldScale_ * localPosition_);
    worldScale_ = p.worldScale_ * localScale_;
  }
  cacheValid_ = true;
}

void Transform::InvalidateCache() const {
  if (!cacheValid_) return;  // the subtree below an invalid cache is invalid already
  cacheValid_ = false;
  for (const auto& child : owner_->children()) child->transform().InvalidateCache();
}

void Transform::Changed(bool notifySelf) {
  cacheValid_ = true;  // force the walk below to reach every child
  InvalidateCache();
  owner_->NotifyTransformChanged(notifySelf);
}

Vector3 Transform::position() const {
  UpdateCache();
  return worldPosition_;
}

Quaternion Transform::rotation() const {
  UpdateCache();
  return worldRotation_;
}

Vector3 Transform::lossyScale() const {
  UpdateCache();
  return worldScale_;
}

namespace {
Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
  // On an axis where the parent's scale is zero no local value can reach the target, so 0 is
  // stored instead of an infinity or NaN.
  auto d = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

void Transform::SetPosition(const Vector3& p) { SetPositionAndRotation(p, rotation()); }
void Transform::SetRotation(const Quaternion& r) { SetPositionAndRotation(position(), r); }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) { WriteWorldPose(p, r, true); }

void Transform::SetWorldPoseFromSimulation(const Vector3& p, const Quaternion& r) { WriteWorldPose(p, r, false); }

void Transform::WriteWorldPose(const Vector3& p, const Quaternion& r, bool notifySelf) {
  KeepDrawnPose();
  const GameObject* parent = owner_->parent();
  if (!parent) {
    localPosition_ = p;
    localRotation_ = glm::normalize(r);
  } else {
    const Transform& pt = parent->transform();
    const Quaternion inv = glm::inverse(pt.rotation());
    // Undoes the steps of UpdateCache in reverse: for the parent at (10, 0, 0) with scale 2, world
    // (12, 0, 0) becomes (2, 0, 0) and then local (1, 0, 0).
    localPosition_ = SafeDivide(inv * (p - pt.position()), pt.lossyScale());
    localRotation_ = glm::normalize(inv * r);
  }
  Changed(notifySelf);
}

void Transform::Translate(const Vector3& delta, Space space) {
  // The delta is turned but not scaled, so a Self move of length 1 covers one world unit whatever
  // the object's scale.
  const Vector3 worldDelta = space == Space::Self ? rotation() * delta : delta;
  SetPosition(position() + worldDelta);
}

void Transform::Rotate(const Vector3& degrees, Space space) {
  const Quaternion turn = EulerRotation(degrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  const Quaternion turn = AngleAxis(degrees, axis);
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  const Vector3 dir = target - position();
  // The limit is on the squared length: closer than about a millionth of a unit there is no usable
  // direction, and the rotation stays as it was.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(LookRotation(dir, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  UpdateCache();
  // The same order as for a child's position in UpdateCache, so a child placed at this local point
  // has the same world position.
  return worldPosition_ + worldRotation_ * (worldScale_ * local);
}
