/*
 * Forwards ray casts to the current engine's physics world and collects debug rays for a view to
 * fetch. The trigger setting and the ray buffer are shared by all callers, so
 * SetQueriesHitTriggers changes both Raycast overloads from the next cast on. Without an engine a
 * cast reports a miss.
 */
#include "platform/physics/physics.h"

#include "platform/core/engine.h"
#include "platform/core/physics_world.h"

namespace {
// Rays skip triggers by default: a character's probes look for floors, walls and characters,
// not for coins or the lava volume.
bool g_queriesHitTriggers = false;

bool g_recordingRays = false;
std::vector<DebugRay> g_rays;
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance) {
  // Cleared before the engine check, so a reused `hit` never keeps the collider of an earlier cast
  // when there is no engine.
  hit = RaycastHit{};
  if (!Engine::exists()) return false;
  return Engine::current().physics().Raycast(origin, direction, maxDistance, g_queriesHitTriggers, &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance) {
  if (!Engine::exists()) return false;
  return Engine::current().physics().Raycast(origin, direction, maxDistance, g_queriesHitTriggers, nullptr);
}

bool Physics::queriesHitTriggers() { return g_queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { g_queriesHitTriggers = hit; }
Vector3 Physics::gravity() { return {0.0f, -9.81f, 0.0f}; }

void DebugDraw::DrawRay(const Vector3& origin, const Vector3& direction, const Color& color) {
  if (g_recordingRays) g_rays.push_back({origin, direction, color});
}

void DebugDraw::SetRecording(bool on) {
  g_recordingRays = on;
  // Rays not yet taken are dropped on switching off.
  if (!on) g_rays.clear();
}

bool DebugDraw::recording() { return g_recordingRays; }

std::vector<DebugRay> DebugDraw::TakeRays() {
  std::vector<DebugRay> rays;
  // Swapping empties g_rays without copying; recording stays as it was.
  rays.swap(g_rays);
  return rays;
}
