/*
 * Chooses the camera that draws and widens its vertical angle on narrow screens.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/core/engine.h"

Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : Engine::current().Components<Camera>()) {
    // On equal depths the first one found stays.
    if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
  }
  return best;
}

namespace {
constexpr float kWidestView = 120.0f;  // degrees: past this a view is more distortion than floor
}  // namespace

float Camera::FieldOfViewAt(float aspect) const {
  if (keepWidthAspect <= 0.0f || aspect <= 0.0f || aspect >= keepWidthAspect) return fieldOfView;
  // At 60 degrees, keepWidthAspect 1.6 and aspect 0.8, the half tangent doubles from 0.577 to
  // 1.155, giving about 98 degrees.
  const float halfTan = std::tan(glm::radians(fieldOfView) * 0.5f) * keepWidthAspect / aspect;
  return std::min(glm::degrees(2.0f * std::atan(halfTan)), kWidestView);
}
