#pragma once
// A simulated body on a game object. Its colliders (on the same object) give it its shape.
// Writing the object's transform teleports the body and keeps its velocity.
#include <cstdint>

#include "platform/core/component.h"

class PhysicsWorld;

enum class ForceMode {
  Force,    // applied over the next fixed step (mass-dependent)
  Impulse,  // instant change of momentum (mass-dependent)
};

enum RigidbodyConstraints : uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

class Rigidbody final : public Component {
 public:
  Rigidbody();
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  uint32_t constraints() const { return constraints_; }
  void SetConstraints(uint32_t constraints);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& v);
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

  // Backend slot (owned by the physics world); null while the body is not in the world.
  void* backend() const { return backend_; }
  void SetBackend(void* backend) { backend_ = backend; }

 protected:
  void OnEnterScene() override;
  void OnLeaveScene() override;
  void OnTransformChanged() override;
  bool HearsTransform() const override { return true; }

 private:
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  uint32_t constraints_ = kFreezeNone;
  Vector3 pendingVelocity_{0.0f};  // kept while the body is not in the world
  void* backend_ = nullptr;
  PhysicsWorld* world_ = nullptr;  // the world it is in, while it is in one
};
