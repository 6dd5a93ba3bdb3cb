#pragma once
// The volume a view-projection matrix sees, as six planes, for skipping instances that cannot
// land on the screen (or in the shadow map) before the GPU shades a single vertex of them.
#include <array>

#include <glm/mat4x4.hpp>

#include "platform/core/math.h"

class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProjection);

  // Whether any part of the sphere may be inside (spheres across a plane count as inside).
  bool Overlaps(const Vector3& centre, float radius) const;
  // Whether the sphere, or the shadow it casts along `light` (the way light travels), may be
  // inside: what a caster must pass for its shadow to fall where this frustum looks.
  bool MayShadow(const Vector3& centre, float radius, const Vector3& light) const;

 private:
  std::array<glm::vec4, 6> planes_;  // xyz inward normal, w offset: inside when dot(n, p) + w >= 0
};

// The world sphere that holds a shape whose local sphere is `local` (centre xyz, radius w)
// once `model` places it; the radius grows with the largest axis scale.
glm::vec4 WorldBound(const glm::mat4& model, const glm::vec4& local);
