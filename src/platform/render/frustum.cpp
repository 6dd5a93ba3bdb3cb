#include "platform/render/frustum.h"

#include <algorithm>
#include <cmath>

Frustum::Frustum(const glm::mat4& m) {
  // Rows of the matrix combined (Gribb and Hartmann): left, right, bottom, top, near, far.
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (glm::vec4& p : planes_) {
    const float length = glm::length(Vector3(p));
    if (length > 0.0f) p /= length;
  }
}

bool Frustum::Overlaps(const Vector3& centre, float radius) const {
  return std::all_of(planes_.begin(), planes_.end(),
                     [&](const glm::vec4& p) { return glm::dot(Vector3(p), centre) + p.w >= -radius; });
}

bool Frustum::MayShadow(const Vector3& centre, float radius, const Vector3& light) const {
  // Swept along the light, the sphere stays outside a plane only if it starts outside and the
  // light does not carry it inwards.
  return std::none_of(planes_.begin(), planes_.end(), [&](const glm::vec4& p) {
    return glm::dot(Vector3(p), centre) + p.w < -radius && glm::dot(Vector3(p), light) <= 0.0f;
  });
}

glm::vec4 WorldBound(const glm::mat4& model, const glm::vec4& local) {
  const Vector3 centre(model * glm::vec4(Vector3(local), 1.0f));
  const float scale2 = std::max({glm::dot(Vector3(model[0]), Vector3(model[0])),
                                 glm::dot(Vector3(model[1]), Vector3(model[1])),
                                 glm::dot(Vector3(model[2]), Vector3(model[2]))});
  return glm::vec4(centre, local.w * std::sqrt(scale2));
}
