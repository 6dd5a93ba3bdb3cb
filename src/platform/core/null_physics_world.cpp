/*
 * Logs the missing-backend warning once per world, however many objects arrive.
 */
#include "platform/core/null_physics_world.h"

#include "platform/core/log.h"

void NullPhysicsWorld::WarnOnce() {
  if (warned_) return;
  warned_ = true;
  Debug::LogWarning("physics: this engine has no physics backend; nothing collides or moves");
}
