/*
 * Builds the light's matrix by snapping a point ahead of the camera to the texel grid in light
 * axes, then centring an orthographic box on it.
 */
#include "platform/render/shadow_frame.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera_view.h"

glm::mat4 ShadowViewProjection(const Vector3& lightDirection, const Vector3& eye, const Vector3& forward) {
  const Vector3& dir = lightDirection;
  // A nearly vertical light would be parallel to the usual up vector and leave the rotation
  // undefined.
  const Quaternion rotation = LookRotation(dir, std::abs(dir.y) > 0.99f ? vec3::kForward : vec3::kUp);
  // The focus in the light's own axes (a view from the world's origin), rounded to whole texels.
  const glm::mat4 axes = EngineViewMatrix(Vector3(0.0f), rotation);
  const glm::vec4 at = axes * glm::vec4(eye + forward * (kShadowHalfExtent * 0.6f), 1.0f);
  // A texel is 52 / 512 = 0.1015625 units, so 1.0 snaps to 10 texels, 1.015625.
  const glm::vec4 snapped(std::round(at.x / kShadowTexel) * kShadowTexel, std::round(at.y / kShadowTexel) * kShadowTexel,
                          std::round(at.z / kShadowTexel) * kShadowTexel, 1.0f);
  const Vector3 focus(glm::inverse(axes) * snapped);
  // From 80 units back, the 1 to 200 depth range reaches 79 units towards the light and 120 beyond
  // the focus.
  const glm::mat4 view = EngineViewMatrix(focus - dir * 80.0f, rotation);
  const glm::vec4 origin = view * glm::vec4(focus, 1.0f);
  const glm::mat4 projection = glm::ortho(origin.x - kShadowHalfExtent, origin.x + kShadowHalfExtent,
                                          origin.y - kShadowHalfExtent, origin.y + kShadowHalfExtent, 1.0f, 200.0f);
  return projection * view;
}
