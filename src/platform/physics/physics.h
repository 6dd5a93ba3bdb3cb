#pragma once
// What game code asks of physics: contacts handed to the hooks, ray casts and debug rays.
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

// A contact as the hooks receive it. Valid only during the call: keep handles, not this.
struct Collision {
  GameObject* gameObject = nullptr;  // the other object
  Collider* collider = nullptr;      // the other collider
  Vector3 point{0.0f};               // one contact point (world)
  Vector3 normal{0.0f};              // pointing from the other object towards this one
};

// The result of a ray cast; the collider is a checked handle, so a kept record stays safe.
struct RaycastHit {
  Handle<Collider> collider;
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float distance = 0.0f;
  // The object of the collider that was hit, or nullptr (nothing hit, or since destroyed).
  GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
  Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

struct DebugRay {
  Vector3 origin;
  Vector3 direction;  // length included
  Color color;
};

struct Physics {
  // The nearest collider along the ray within `maxDistance`. A collider the ray starts inside
  // is ignored (a character's probes never hit its own capsule). Triggers are skipped unless
  // `queriesHitTriggers` is set.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance);
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  static Vector3 gravity();
};

namespace colors {
inline constexpr Color kRed{1, 0, 0, 1};
inline constexpr Color kGreen{0, 1, 0, 1};
inline constexpr Color kBlue{0, 0, 1, 1};
inline constexpr Color kYellow{1, 0.92f, 0.016f, 1};
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
}  // namespace colors

// Debug rays for the renderer's debug view; recording is off (and free) unless a view asks.
struct DebugDraw {
  static void DrawRay(const Vector3& origin, const Vector3& direction, const Color& color);
  static void SetRecording(bool on);
  static bool recording();
  // The rays recorded since the last call, and forgets them.
  static std::vector<DebugRay> TakeRays();
};
