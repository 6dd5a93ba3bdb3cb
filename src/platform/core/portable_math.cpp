#include "platform/core/portable_math.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace portable {
namespace {
constexpr double kPi = 3.141592653589793238;
constexpr double kHalfPi = 1.570796326794896619;
// pi/2 in two parts: the first holds few enough bits that k * it is exact for the k play meets.
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Taylor series on |r| <= pi/4: the last terms are far below a double's last bit.
double SinSeries(double r) {
  const double r2 = r * r;
  double sum = 1.0 / 355687428096000.0;  // 1/17!
  for (const double c : {-1.0 / 1307674368000.0, 1.0 / 6227020800.0, -1.0 / 39916800.0, 1.0 / 362880.0,
                         -1.0 / 5040.0, 1.0 / 120.0, -1.0 / 6.0, 1.0}) {
    sum = sum * r2 + c;
  }
  return sum * r;
}
double CosSeries(double r) {
  const double r2 = r * r;
  double sum = 1.0 / 6402373705728000.0;  // 1/18!
  for (const double c : {-1.0 / 20922789888000.0, 1.0 / 87178291200.0, -1.0 / 479001600.0, 1.0 / 3628800.0,
                         -1.0 / 40320.0, 1.0 / 720.0, -1.0 / 24.0, 1.0 / 2.0}) {
    sum = sum * r2 + c;
  }
  return 1.0 - sum * r2;
}

// x = r + quadrant * pi/2 with |r| <= pi/4 (a little over, for large x).
double Reduce(double x, long long& quadrant) {
  const double k = Round(x / kHalfPi);
  quadrant = static_cast<long long>(k);
  return (x - k * kHalfPiHigh) - k * kHalfPiLow;
}

// atan on [-1, 1]: two halvings of the angle (tan(a/2) = t / (1 + sqrt(1 + t^2))) bring |t| to
// tan(pi/16), where the series is short.
double AtanUnit(double t) {
  for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
  const double t2 = t * t;
  double sum = 0.0;
  for (int n = 27; n >= 1; n -= 2) sum = sum * t2 + ((n / 2) % 2 == 0 ? 1.0 : -1.0) / n;
  return 4.0 * (sum * t);
}

// sin(r + quadrant * pi/2) from the series on r.
double SinOfReduced(double r, long long quadrant) {
  switch (quadrant & 3) {
    case 0: return SinSeries(r);
    case 1: return CosSeries(r);
    case 2: return -SinSeries(r);
    default: return -CosSeries(r);
  }
}
}  // namespace

double Sin(double x) {
  if (!std::isfinite(x)) return kNaN;
  long long q = 0;
  const double r = Reduce(x, q);
  return SinOfReduced(r, q);
}

double Cos(double x) {  // cos x = sin(x + pi/2)
  if (!std::isfinite(x)) return kNaN;
  long long q = 0;
  const double r = Reduce(x, q);
  return SinOfReduced(r, q + 1);
}

void SinCos(double x, double& sine, double& cosine) {
  if (!std::isfinite(x)) {
    sine = cosine = kNaN;
    return;
  }
  long long q = 0;
  const double r = Reduce(x, q);
  sine = SinOfReduced(r, q);
  cosine = SinOfReduced(r, q + 1);
}

double Atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return kNaN;
  if (y == 0.0) {
    if (std::signbit(x)) return std::signbit(y) ? -kPi : kPi;
    return y;  // +-0
  }
  if (x == 0.0) return y > 0.0 ? kHalfPi : -kHalfPi;
  if (std::isinf(x) || std::isinf(y)) {
    const double base = std::isinf(y) ? (std::isinf(x) ? (x > 0.0 ? kPi / 4.0 : 3.0 * kPi / 4.0) : kHalfPi)
                                      : (x > 0.0 ? 0.0 : kPi);
    return y < 0.0 ? -base : base;
  }
  const double ay = std::fabs(y), ax = std::fabs(x);
  // The angle of (ax, ay) in [0, pi/2], from the smaller ratio.
  double a = ay <= ax ? AtanUnit(ay / ax) : kHalfPi - AtanUnit(ax / ay);
  if (x < 0.0) a = kPi - a;
  return y < 0.0 ? -a : a;
}

double Asin(double x) {
  if (std::isnan(x)) return kNaN;
  x = std::fmax(-1.0, std::fmin(1.0, x));
  return Atan2(x, std::sqrt((1.0 - x) * (1.0 + x)));
}

double Acos(double x) {
  if (std::isnan(x)) return kNaN;
  x = std::fmax(-1.0, std::fmin(1.0, x));
  return Atan2(std::sqrt((1.0 - x) * (1.0 + x)), x);
}

double Exp(double x) {
  if (std::isnan(x)) return kNaN;
  if (x > 709.8) return kInfinity;
  if (x < -745.2) return 0.0;
  const double k = Round(x / (kLn2High + kLn2Low));
  const double r = (x - k * kLn2High) - k * kLn2Low;  // |r| <= ln 2 / 2
  double sum = 1.0;
  for (int n = 22; n >= 1; --n) sum = 1.0 + sum * r / n;
  return std::ldexp(sum, static_cast<int>(k));
}

double Log(double x) {
  if (std::isnan(x) || x < 0.0) return kNaN;
  if (x == 0.0) return -kInfinity;
  if (std::isinf(x)) return kInfinity;
  int e = 0;
  double m = std::frexp(x, &e);  // x = m * 2^e, m in [0.5, 1)
  if (m < 0.70710678118654752) {
    m *= 2.0;
    --e;
  }
  // log m = 2 atanh s, s = (m - 1) / (m + 1), |s| <= 0.172
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  double sum = 0.0;
  for (int n = 25; n >= 1; n -= 2) sum = sum * s2 + 1.0 / n;
  return 2.0 * s * sum + e * kLn2Low + e * kLn2High;
}

double Pow(double base, double exponent) {
  if (exponent == 0.0) return 1.0;
  if (base == 1.0) return 1.0;
  if (base == 0.0) return exponent > 0.0 ? 0.0 : kInfinity;
  if (base < 0.0 || std::isnan(base) || std::isnan(exponent)) return kNaN;
  return Exp(exponent * Log(base));
}

}  // namespace portable
