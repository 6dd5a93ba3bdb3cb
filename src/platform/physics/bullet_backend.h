#pragma once
// The Bullet physics backend, for EngineOptions::physics. Its world lives in bullet_world.h,
// which only the backend's own files include.
#include <memory>

#include "platform/core/physics_world.h"

struct BulletOptions {
  // Rays straight down over floors marked with a HexLattice are answered from the lattice.
  // Off: every ray searches Bullet's broadphase tree (tests compare the two).
  bool latticeRays = true;
  // Capsules and boxes against hex tiles meet through the tile contact (bullet_tile_contact.h).
  // Off: Bullet's general convex test (tests compare the two).
  bool tileContacts = true;
};

std::unique_ptr<PhysicsWorld> CreateBulletWorld();
std::unique_ptr<PhysicsWorld> CreateBulletWorldWith(const BulletOptions& options);
