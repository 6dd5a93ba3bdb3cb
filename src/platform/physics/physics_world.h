#pragma once
// The physics world behind the Rigidbody and collider components. The engine owns one and
// steps it in its fixed-step phase; the Bullet backend implements it.
#include <cstdint>
#include <memory>

class Engine;

class PhysicsWorld {
 public:
  virtual ~PhysicsWorld() = default;
  // One fixed step of `dt` seconds, then the contact and trigger events of that step.
  virtual void Step(float dt) = 0;
  // A hash of the positions and velocities of all bodies, for determinism checks.
  virtual uint64_t StateHash() const = 0;

 protected:
  static void SetInFixedStep(Engine& engine, bool inStep);
};

std::unique_ptr<PhysicsWorld> CreatePhysicsWorld(Engine& engine);
