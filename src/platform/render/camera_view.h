#pragma once
// The matrices of one camera on one screen, and the conversions between world points, screen
// pixels (origin bottom left) and rays. The engine's world is y up, +z forward, +x right; GL's
// eye space looks down -z, so the view matrix mirrors z and a camera looking along +z shows +x
// on the right of the screen. The mirror turns triangle winding round: front faces are
// clockwise on the screen.
#include <optional>

#include <glm/mat4x4.hpp>

#include "platform/core/math.h"

class Camera;

struct ViewRay {
  Vector3 origin;
  Vector3 direction;  // unit length
};

class CameraView {
 public:
  CameraView(const Vector3& position, const Quaternion& rotation, float fieldOfView, float nearClip,
             float farClip, const Vector2& screen);
  // The view of `camera` on a screen of `screen` pixels.
  static CameraView Of(const Camera& camera, const Vector2& screen);
  // The same where the window draws it, between the engine's last two frames (Transform::DrawnPose).
  static CameraView DrawnOf(const Camera& camera, const Vector2& screen);

  const glm::mat4& view() const { return view_; }
  const glm::mat4& projection() const { return projection_; }
  glm::mat4 viewProjection() const { return projection_ * view_; }
  const Vector3& position() const { return position_; }
  Vector3 forward() const { return rotation_ * vec3::kForward; }
  const Vector2& screen() const { return screen_; }

  // Pixel position (origin bottom left) of a world point, or nothing when it lies behind the
  // camera.
  std::optional<Vector2> WorldToScreen(const Vector3& world) const;
  // The ray from the camera through a pixel (origin bottom left).
  ViewRay ScreenPointToRay(const Vector2& pixel) const;

 private:
  Vector3 position_;
  Quaternion rotation_;
  Vector2 screen_;
  glm::mat4 view_;
  glm::mat4 projection_;
};

// View matrix for an eye at `position` turned by `rotation`, in GL's eye-space convention.
glm::mat4 EngineViewMatrix(const Vector3& position, const Quaternion& rotation);
// World matrix of a pose: translate, rotate, scale.
glm::mat4 PoseMatrix(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
