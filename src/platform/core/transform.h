#pragma once
// Position, rotation and scale of a game object, local to its parent, with world getters and
// setters. Every write tells the object's subtree, so colliders that follow their transform
// (sinking tiles) and cached world poses stay in step.
//
// While the engine keeps drawn poses (a window drawing between its frames), the first write in a
// frame to an object or to any object above it keeps the world pose it had before, and
// DrawnPose places it between the two. Only what moves pays for that.
#include <cstdint>

#include "platform/core/math.h"

class GameObject;

enum class Space { Self, World };

struct WorldPose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

class Transform {
 public:
  explicit Transform(GameObject* owner);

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

  // The world pose to draw: between the one before the engine's last frame and the one now, by
  // the engine's drawing blend; the pose now when it did not move in that frame, was made in it,
  // or drawn poses are not kept.
  WorldPose DrawnPose() const;

  // Writes the world pose without telling this object's own components (physics writing back
  // a simulated body); children are told as usual.
  void SetWorldPoseFromSimulation(const Vector3& p, const Quaternion& r);

 private:
  friend class GameObject;
  // Before a write: keeps the pose to draw from for this object and everything under it.
  void KeepDrawnPose();
  void KeepSubtreePose(uint64_t frame);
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

  uint64_t keptFrame_;        // the engine frame the kept pose is from the start of
  bool keptBeforeIt_ = false;  // false: the object was made in that frame, no pose was kept
  WorldPose kept_{};
};
