#pragma once
// The space between a camera and the object it keeps in sight (its focus): surfaces marked
// see-through (tiles, walls) that lie in it are drawn with holes (a screen-door pattern), more
// of them the nearer the middle, so the focus always shows through what would hide it. The
// space is a cone from just short of the focus, widening towards the camera, above the focus's
// feet: the floor it stands on stays whole. The renderer's fragment program and the test for
// labels hidden behind tiles both use this one description.
#include <optional>

#include "platform/core/math.h"

class Camera;

struct SeeThrough {
  Vector3 eye{0.0f};     // the camera
  Vector3 target{0.0f};  // the focus's middle
  float floorY = 0.0f;   // nothing below this height fades

  // Sizes of the space, world units: its radius at the focus, how much it widens per unit
  // towards the camera, the part next to the focus that never fades, the focus's middle above
  // its origin and the height above its origin where fading starts.
  static constexpr float kRadius = 1.1f;
  static constexpr float kSpread = 0.45f;
  static constexpr float kShortOfTarget = 0.9f;
  static constexpr float kTargetLift = 0.6f;
  static constexpr float kFloorLift = 0.45f;
  // The share of a surface's pixels still drawn in the middle of the space.
  static constexpr float kCore = 0.2f;

  // The space of `camera` towards its focus; nothing when it has no focus (or it is gone).
  static std::optional<SeeThrough> Of(const Camera& camera);

  // The share of a see-through surface's pixels drawn at `point`: 1 outside the space, down to
  // kCore in its middle.
  float Kept(const Vector3& point) const;
  // Whether any point of the sphere may be drawn with holes (Kept below 1): false only when
  // the whole sphere is sure to lie outside the space, so that its surfaces need no holes.
  bool MayFade(const Vector3& centre, float radius) const;
};
