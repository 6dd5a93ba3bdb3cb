#pragma once
// Position, rotation and scale of a game object, local to its parent, with world getters and
// setters. Every write tells the object's subtree, so colliders that follow their transform
// (sinking tiles) and cached world poses stay in step.
#include "platform/core/math.h"

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }

  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& r);
  void SetLocalScale(const Vector3& s);
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerRotation(degrees)); }
  Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& r);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(EulerRotation(degrees)); }

  Vector3 forward() const { return rotation() * vec3::kForward; }
  Vector3 right() const { return rotation() * vec3::kRight; }
  Vector3 up() const { return rotation() * vec3::kUp; }

  // Moves by `delta`, read in this object's own axes (Space::Self) or in world axes.
  void Translate(const Vector3& delta, Space space = Space::Self);
  // Turns by Euler angles in degrees about its own axes (Space::Self) or the world's.
  void Rotate(const Vector3& degrees, Space space = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  // Turns so that forward points at `target` and up stays close to `worldUp`.
  void LookAt(const Vector3& target, const Vector3& worldUp = vec3::kUp);

  Vector3 TransformPoint(const Vector3& local) const;

  // Writes the world pose without telling this object's own components (physics writing back
  // a simulated body); children are told as usual.
  void SetWorldPoseFromSimulation(const Vector3& p, const Quaternion& r);

 private:
  friend class GameObject;
  void WriteWorldPose(const Vector3& p, const Quaternion& r, bool notifySelf);
  void Changed(bool notifySelf);
  void InvalidateCache() const;
  void UpdateCache() const;

  GameObject* owner_;
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{kIdentityRotation};
  Vector3 localScale_{1.0f};

  mutable bool cacheValid_ = false;
  mutable Vector3 worldPosition_{0.0f};
  mutable Quaternion worldRotation_{kIdentityRotation};
  mutable Vector3 worldScale_{1.0f};
};
