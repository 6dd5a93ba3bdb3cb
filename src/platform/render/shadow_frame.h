#pragma once
// Where the shadow map lies: an orthographic view along the light round a point ahead of the
// camera. That point moves in whole texels of a grid fixed to the world (across the map and
// along the light), so shadow edges hold still as the camera glides, and a camera that moved
// less than a texel keeps the frame of the one before (TileShadowCache then serves).
#include <glm/mat4x4.hpp>

#include "platform/core/math.h"

inline constexpr int kShadowMapSize = 512;          // texels a side
inline constexpr float kShadowHalfExtent = 26.0f;   // world units from the map's middle to a side
inline constexpr float kShadowTexel = 2.0f * kShadowHalfExtent / kShadowMapSize;

// The light's view-projection for light shining along `lightDirection` (unit length) and a
// camera at `eye` looking along `forward`.
glm::mat4 ShadowViewProjection(const Vector3& lightDirection, const Vector3& eye, const Vector3& forward);
