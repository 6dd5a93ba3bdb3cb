/*
 * Builds the fading space of a camera and tests points and spheres against it. Of fixes the eye,
 * target and floor; Kept grades a point, and MayFade repeats its tests with the sphere's radius as
 * margin, so a change to one must reach the other.
 */
#include "platform/render/see_through.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"

std::optional<SeeThrough> SeeThrough::Of(const Camera& camera) {
  const GameObject* focus = camera.focus.get();
  if (!focus || !focus->activeInHierarchy()) return std::nullopt;
  const Vector3 feet = focus->transform().position();
  return SeeThrough{camera.transform().position(), feet + vec3::kUp * kTargetLift, feet.y + kFloorLift};
}

// Kept in step with the SeeThroughKept function of the lit fragment program (shaders.cpp).
float SeeThrough::Kept(const Vector3& point) const {
  if (point.y < floorY) return 1.0f;
  const Vector3 axis = target - eye;
  const float length = glm::length(axis);
  if (length < 1e-4f) return 1.0f;
  const Vector3 along = axis / length;
  const float s = glm::dot(point - eye, along);
  if (s <= 0.0f || s >= length - kShortOfTarget) return 1.0f;
  const float radius = kRadius + (length - s) * kSpread;
  const float off = glm::length(point - (eye + along * s));
  // Two units short of the target the radius is 1.1 + 0.9 = 2, so fading runs from 1.4 to 2 off
  // the axis; at 1.7, t is 0.5 and 0.6 is kept.
  const float t = std::clamp((off - radius * 0.7f) / (radius * 0.3f), 0.0f, 1.0f);
  return kCore + (1.0f - kCore) * t * t * (3.0f - 2.0f * t);
}

bool SeeThrough::MayFade(const Vector3& centre, float radius) const {
  if (centre.y + radius < floorY) return false;
  const Vector3 axis = target - eye;
  const float length = glm::length(axis);
  if (length < 1e-4f) return false;
  const Vector3 along = axis / length;
  const float s = glm::dot(centre - eye, along);
  if (s + radius <= 0.0f || s - radius >= length - kShortOfTarget) return false;
  // The space is widest at the eye's end of the stretch the sphere spans.
  const float widest = kRadius + (length - std::max(s - radius, 0.0f)) * kSpread;
  // Errs towards true: a sphere near the narrow end is still measured against the widest radius.
  return glm::length(centre - (eye + along * s)) - radius < widest;
}
