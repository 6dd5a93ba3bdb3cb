#pragma once
// The math functions play depends on, in one implementation of our own. The C libraries of the
// native and the WebAssembly builds round sin, atan2, exp and the like differently in the last
// bit, and a match that turns on such a bit plays differently. These use only +, -, *, / and sqrt
// (exactly rounded everywhere), in a fixed order, in double precision, so every build gets the
// same bits. (fmod, floor, round and sqrt are exact in every C library and need no copy.)
#include <cmath>

namespace portable {

// std::round without the library call: the nearest whole number, halves away from zero. The
// fraction left beside the whole part is exact in either precision, so the comparison with one
// half is too.
inline double Round(double v) {
  const double a = std::fabs(v);
  if (!(a < 4503599627370496.0)) return v;  // 2^52 and up: already whole (or NaN)
  const double t = static_cast<double>(static_cast<long long>(a));
  return std::copysign(a - t >= 0.5 ? t + 1.0 : t, v);
}
inline float Round(float v) {
  if (!(std::fabs(v) < 8388608.0f)) return v;  // 2^23 and up: already whole (or NaN)
  const float t = static_cast<float>(static_cast<int>(v));  // towards zero
  const float fraction = v - t;
  return fraction >= 0.5f ? t + 1.0f : fraction <= -0.5f ? t - 1.0f : t;  // (a zero's sign not kept)
}

double Sin(double x);
double Cos(double x);
// Both at once, the same bits as Sin and Cos.
void SinCos(double x, double& sine, double& cosine);
double Atan2(double y, double x);
double Asin(double x);  // x clamped to [-1, 1]
double Acos(double x);  // x clamped to [-1, 1]
double Exp(double x);
double Log(double x);   // x > 0; NaN below, -infinity at 0
double Pow(double base, double exponent);  // base >= 0 (what play needs)

inline float Sin(float x) { return static_cast<float>(Sin(static_cast<double>(x))); }
inline float Cos(float x) { return static_cast<float>(Cos(static_cast<double>(x))); }
inline void SinCos(float x, float& sine, float& cosine) {
  double s = 0.0;
  double c = 0.0;
  SinCos(static_cast<double>(x), s, c);
  sine = static_cast<float>(s);
  cosine = static_cast<float>(c);
}
// Sine and cosine worked in float precision, several times cheaper than SinCos: within 1.2e-7
// (a float's step at 1) of the true values while |x| stays under 400; beyond it, or not finite,
// SinCos. Floats only, +, - and * in a fixed order, so these too give the same bits in every build.
inline void FloatSinCos(float x, float& sine, float& cosine) {
  // x = r + k pi/2, |r| <= pi/4 (a little over, for large x); pi/2 in three parts, the first
  // two short enough that k times them is exact.
  const float k = Round(x * 0.636619772f);
  if (!(std::fabs(k) <= 256.0f)) {
    SinCos(x, sine, cosine);
    return;
  }
  const float r = ((x - k * 1.5703125f) - k * 4.837512969970703125e-4f) - k * 7.54978995489e-8f;
  const float z = r * r;
  const float s = r + r * z * (-1.6666654611e-1f + z * (8.3321608736e-3f + z * -1.9515295891e-4f));
  const float c = 1.0f - 0.5f * z + z * z * (4.166664568298827e-2f + z * (-1.388731625493765e-3f + z * 2.443315711809948e-5f));
  switch (static_cast<int>(k) & 3) {
    case 0: sine = s; cosine = c; return;
    case 1: sine = c; cosine = -s; return;
    case 2: sine = -s; cosine = -c; return;
    default: sine = -c; cosine = s; return;
  }
}
inline float Atan2(float y, float x) { return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x))); }
inline float Asin(float x) { return static_cast<float>(Asin(static_cast<double>(x))); }
inline float Acos(float x) { return static_cast<float>(Acos(static_cast<double>(x))); }
inline float Exp(float x) { return static_cast<float>(Exp(static_cast<double>(x))); }
inline float Pow(float base, float exponent) {
  return static_cast<float>(Pow(static_cast<double>(base), static_cast<double>(exponent)));
}

}  // namespace portable
