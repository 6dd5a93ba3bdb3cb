/*
 * Builds a camera's view and projection matrices once, in the constructor, and converts between
 * world points and pixels with them. Both factories go through ViewAt, which asks the camera for
 * its angle at the screen's aspect; they differ only in the pose they pass. WorldToScreen and
 * ScreenPointToRay apply the same matrices in opposite directions.
 */
#include "platform/render/camera_view.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera.h"

glm::mat4 EngineViewMatrix(const Vector3& position, const Quaternion& rotation) {
  const glm::mat4 cameraToWorld = PoseMatrix(position, rotation, vec3::kOne);
  const glm::mat4 mirrorZ = glm::scale(glm::mat4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
  return mirrorZ * glm::inverse(cameraToWorld);
}

glm::mat4 PoseMatrix(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  glm::mat4 m = glm::mat4_cast(rotation);
  // The first three columns are the rotated axes, so scaling them applies the scale before the
  // rotation.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(position, 1.0f);
  return m;
}

CameraView::CameraView(const Vector3& position, const Quaternion& rotation, float fieldOfView,
                       float nearClip, float farClip, const Vector2& screen)
    : position_(position), rotation_(rotation), screen_(glm::max(screen, Vector2(1.0f))) {
  const float nearZ = std::max(nearClip, 1e-4f);
  // Keeps far beyond near so the depth range cannot collapse: near 0.1 with far 0 gives far 0.2.
  const float farZ = std::max(farClip, nearZ * 2.0f);
  const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  view_ = EngineViewMatrix(position, rotation);
  projection_ = glm::perspective(glm::radians(fov), screen_.x / screen_.y, nearZ, farZ);
}

namespace {
CameraView ViewAt(const Camera& camera, const Vector3& position, const Quaternion& rotation, const Vector2& screen) {
  const float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
  return CameraView(position, rotation, camera.FieldOfViewAt(aspect), camera.nearClip, camera.farClip, screen);
}
}  // namespace

CameraView CameraView::Of(const Camera& camera, const Vector2& screen) {
  return ViewAt(camera, camera.transform().position(), camera.transform().rotation(), screen);
}

CameraView CameraView::DrawnOf(const Camera& camera, const Vector2& screen) {
  const WorldPose pose = camera.transform().DrawnPose();
  return ViewAt(camera, pose.position, pose.rotation, screen);
}

std::optional<Vector2> CameraView::WorldToScreen(const Vector3& world) const {
  const glm::vec4 clip = projection_ * view_ * glm::vec4(world, 1.0f);
  // At or behind the eye w is zero or negative, and the divide would blow up or mirror the point
  // onto the screen.
  if (clip.w <= 1e-6f) return std::nullopt;
  const Vector2 ndc = Vector2(clip.x, clip.y) / clip.w;
  return (ndc * 0.5f + 0.5f) * screen_;
}

ViewRay CameraView::ScreenPointToRay(const Vector2& pixel) const {
  const glm::mat4 inverse = glm::inverse(projection_ * view_);
  // Undoes WorldToScreen's last step: on a width of 800, x 600 gives 600 / 800 * 2 - 1 = 0.5.
  const Vector2 ndc = pixel / screen_ * 2.0f - 1.0f;
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
  // The inverse leaves w other than 1, so both points are divided before they are subtracted. The
  // ray starts on the near plane, not at the eye.
  const Vector3 a = Vector3(nearPoint) / nearPoint.w;
  const Vector3 b = Vector3(farPoint) / farPoint.w;
  return {a, glm::normalize(b - a)};
}
