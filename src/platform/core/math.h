#pragma once
// Vector and rotation types of the engine layer, with the conventions the game expects:
// y is up, +z is forward, +x is right; angles are degrees; a quaternion rotates local into world.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Quaternion = glm::quat;
using Color = glm::vec4;

namespace vec3 {
inline constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 kOne{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 kDown{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 kBack{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 kLeft{-1.0f, 0.0f, 0.0f};
}  // namespace vec3

inline const Quaternion kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation from Euler angles in degrees, applied z first, then x, then y (about world-fixed axes).
Quaternion EulerRotation(const Vector3& degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of EulerRotation.
Vector3 EulerAngles(const Quaternion& rotation);
// Rotation that turns +z onto `forward` and keeps `up` as close to +y as it can.
// A zero forward gives the identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = vec3::kUp);
// Spherical interpolation along the shorter arc, t clamped to [0, 1].
Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t);
Quaternion AngleAxis(float degrees, const Vector3& axis);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped to [0, 1]
float Clamp01(float value);

// Text forms used by the game's log lines.
std::string FloatText(float value);      // shortest text that reads back the same float
std::string Vector3Text(const Vector3& v);  // "(x.xx, y.yy, z.zz)"
