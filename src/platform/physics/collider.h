#pragma once
// Collider shapes. A collider with a Rigidbody on its object moves with the body; one without is
// static and follows its transform when that is written. A trigger only reports overlaps.
// A disabled collider (or one on an inactive object) is not in the world at all.
#include "platform/core/component.h"

class PhysicsWorld;
class Rigidbody;

struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};  // half the size on each axis
  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
};

class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& other);
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c);
  // World-space box around the collider.
  Bounds bounds() const;
  // The body this collider moves with: a Rigidbody on its object or the nearest parent.
  Rigidbody* attachedRigidbody() const;

  // Backend slot (owned by the physics world); null while the collider is not in the world.
  void* backend() const { return backend_; }
  void SetBackend(void* backend) { backend_ = backend; }

  enum class Shape { Capsule, Box, Sphere, HexPrism };
  virtual Shape shape() const = 0;
  // Half size of the shape in its own axes, before the object's scale.
  virtual Vector3 LocalExtents() const = 0;

 protected:
  void OnEnterScene() override;
  void OnLeaveScene() override;
  void OnTransformChanged() override;
  bool HearsTransform() const override { return true; }
  void ShapeChanged();

 private:
  bool isTrigger_ = false;
  Vector3 center_{0.0f};
  void* backend_ = nullptr;
  PhysicsWorld* world_ = nullptr;  // the world it is in, while it is in one
};

// Upright capsule (along the object's y axis).
class CapsuleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  float height() const { return height_; }  // end to end, caps included
  void SetRadius(float r);
  void SetHeight(float h);
  Shape shape() const override { return Shape::Capsule; }
  Vector3 LocalExtents() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

class BoxCollider final : public Collider {
 public:
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& s);
  Shape shape() const override { return Shape::Box; }
  Vector3 LocalExtents() const override { return size_ * 0.5f; }

 private:
  Vector3 size_{1.0f};
};

class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);
  Shape shape() const override { return Shape::Sphere; }
  Vector3 LocalExtents() const override { return Vector3(radius_); }

 private:
  float radius_ = 0.5f;
};

// Hexagonal prism with pointy corners on the x axis: `radius` from centre to a corner,
// `height` top to bottom. All tiles of one size share one convex shape.
class HexCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  float height() const { return height_; }
  void SetRadius(float r);
  void SetHeight(float h);
  Shape shape() const override { return Shape::HexPrism; }
  Vector3 LocalExtents() const override;

 private:
  float radius_ = 1.0f;
  float height_ = 0.2f;
};
