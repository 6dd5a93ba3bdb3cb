/*
 * Passes the fixed-step flag on to the engine for PhysicsWorld subclasses.
 */
#include "platform/physics/physics_world.h"

#include "platform/core/engine.h"

void PhysicsWorld::SetInFixedStep(Engine& engine, bool inStep) { engine.SetInFixedStep(inStep); }
