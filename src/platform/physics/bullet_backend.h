#pragma once
// The Bullet physics backend, for EngineOptions::physics. Its world lives in bullet_world.h,
// which only the backend's own files include.
#include <memory>

#include "platform/physics/physics_world.h"

std::unique_ptr<PhysicsWorld> CreateBulletWorld();
