/*
 * Converts between quaternions and Euler angles, axis and angle, or look directions, and writes
 * numbers as log text. EulerRotation composes AngleAxis results, and EulerAngles undoes it through
 * a matrix. Sines, cosines and their inverses come from the portable namespace, so rotations do
 * not hang on the C library's rounding.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/number_chars.h"
#include "platform/core/portable_math.h"

Quaternion EulerRotation(const Vector3& degrees) {
  const Quaternion x = AngleAxis(degrees.x, vec3::kRight);
  const Quaternion y = AngleAxis(degrees.y, vec3::kUp);
  const Quaternion z = AngleAxis(degrees.z, vec3::kForward);
  return glm::normalize(y * x * z);
}

namespace {
float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // A tiny negative such as -1e-6 plus 360 rounds to exactly 360 in float, so this brings it back
  // to 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& q) {
  // Rotation matrix of y * x * z; pick the angles back out of its entries.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]
  const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = portable::Asin(sinX);
  float y = 0.0f;
  float z = 0.0f;
  if (std::abs(sinX) < 0.9999f) {
    y = portable::Atan2(m[2][0], m[2][2]);
    z = portable::Atan2(m[0][1], m[1][1]);
  } else {
    // Near x = ±90 degrees, y and z turn about the same axis, so z stays 0 and y takes the whole
    // turn: (90, 30, 10) comes back as about (90, 20, 0).
    y = portable::Atan2(-m[0][2], m[0][0]);
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  if (glm::dot(forward, forward) < 1e-12f) return kIdentityRotation;
  const Vector3 f = glm::normalize(forward);
  Vector3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Looking straight along `up`: any right vector perpendicular to f will do.
    r = glm::cross(std::abs(f.x) < 0.9f ? vec3::kRight : vec3::kForward, f);
  }
  r = glm::normalize(r);
  // Unit length already, because f and r are perpendicular unit vectors.
  const Vector3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

// glm's slerp and angleAxis, step for step, on our sin, cos and acos.
Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t) {
  t = Clamp01(t);
  Quaternion z = to;
  float cosTheta = glm::dot(from, to);
  if (cosTheta < 0.0f) {  // the shorter way round
    z = -to;
    cosTheta = -cosTheta;
  }
  if (cosTheta > 1.0f - glm::epsilon<float>()) {  // nearly equal: sin(angle) would be near 0
    return glm::normalize(Quaternion(glm::mix(from.w, z.w, t), glm::mix(from.x, z.x, t), glm::mix(from.y, z.y, t),
                                     glm::mix(from.z, z.z, t)));
  }
  // cosTheta is now between 0 and just under 1, so the angle is at most 90 degrees and its sine,
  // the divisor below, is not zero.
  const float angle = portable::Acos(cosTheta);
  return glm::normalize((portable::Sin((1.0f - t) * angle) * from + portable::Sin(t * angle) * z) /
                        portable::Sin(angle));
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  const float half = glm::radians(degrees) * 0.5f;
  float sine = 0.0f;
  float cosine = 0.0f;
  portable::SinCos(half, sine, cosine);
  // The axis may have any length but zero, which normalize cannot scale to one.
  return Quaternion(cosine, glm::normalize(axis) * sine);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * Clamp01(t);
}

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

std::string FloatText(float value) {
  char buf[32];
  const auto result = ToChars(buf, buf + sizeof buf, value);
  // ToChars writes no terminating zero; result.ptr marks the end.
  return std::string(buf, result.ptr);
}

std::string Vector3Text(const Vector3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}
