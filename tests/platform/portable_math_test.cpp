// Our math functions: the float forms are the exactly rounded values (what makes every build agree),
// and the edge inputs give what the C library gives. The sine and cosine worked in float precision
// are close to the true values and give the same bits in every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <tuple>
#include <vector>

#include "platform/core/portable_math.h"

namespace {

// Inputs across the ranges play uses them in: angles of a few turns, ratios, decays.
std::vector<float> Grid(float low, float high, int count) {
  std::vector<float> values;
  for (int i = 0; i <= count; ++i) values.push_back(low + (high - low) * static_cast<float>(i) / static_cast<float>(count));
  return values;
}

TEST(PortableMathTest, FloatFormsAreExactlyRounded) {
  for (const float x : Grid(-20.0f, 20.0f, 4001)) {
    const long double lx = x;
    EXPECT_EQ(portable::Sin(x), static_cast<float>(std::sin(lx))) << x;
    EXPECT_EQ(portable::Cos(x), static_cast<float>(std::cos(lx))) << x;
    float sine = 0.0f;
    float cosine = 0.0f;
    portable::SinCos(x, sine, cosine);
    EXPECT_EQ(sine, portable::Sin(x)) << x;
    EXPECT_EQ(cosine, portable::Cos(x)) << x;
    EXPECT_EQ(portable::Atan2(x, 3.0f), static_cast<float>(std::atan2(lx, 3.0L))) << x;
    EXPECT_EQ(portable::Atan2(-2.5f, x), static_cast<float>(std::atan2(-2.5L, lx))) << x;
  }
  for (const float x : Grid(-1.0f, 1.0f, 2001)) {
    EXPECT_EQ(portable::Asin(x), static_cast<float>(std::asin(static_cast<long double>(x)))) << x;
    EXPECT_EQ(portable::Acos(x), static_cast<float>(std::acos(static_cast<long double>(x)))) << x;
  }
  for (const float x : Grid(-30.0f, 10.0f, 2001)) {
    EXPECT_EQ(portable::Exp(x), static_cast<float>(std::exp(static_cast<long double>(x)))) << x;
  }
  for (const float base : Grid(0.001f, 1.0f, 400)) {
    for (const float exponent : {0.5f, 30.0f, 60.0f, 144.0f}) {
      EXPECT_EQ(portable::Pow(base, exponent),
                static_cast<float>(std::pow(static_cast<long double>(base), static_cast<long double>(exponent))))
          << base << "^" << exponent;
    }
  }
}

TEST(PortableMathTest, EdgeInputsAsTheCLibrary) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double got, want;
  };
  const Case cases[] = {
      {"atan2(+0, -1)", portable::Atan2(0.0, -1.0), std::atan2(0.0, -1.0)},
      {"atan2(-0, -1)", portable::Atan2(-0.0, -1.0), std::atan2(-0.0, -1.0)},
      {"atan2(-0, +1)", portable::Atan2(-0.0, 1.0), std::atan2(-0.0, 1.0)},
      {"atan2(1, 0)", portable::Atan2(1.0, 0.0), std::atan2(1.0, 0.0)},
      {"atan2(-1, -0)", portable::Atan2(-1.0, -0.0), std::atan2(-1.0, -0.0)},
      {"atan2(inf, -inf)", portable::Atan2(kInf, -kInf), std::atan2(kInf, -kInf)},
      {"atan2(-1, inf)", portable::Atan2(-1.0, kInf), std::atan2(-1.0, kInf)},
      {"atan2(1, -inf)", portable::Atan2(1.0, -kInf), std::atan2(1.0, -kInf)},
      {"asin(1)", portable::Asin(1.0), std::asin(1.0)},
      {"acos(-1)", portable::Acos(-1.0), std::acos(-1.0)},
      {"asin(1.5) clamps", portable::Asin(1.5), std::asin(1.0)},
      {"exp(800)", portable::Exp(800.0), kInf},
      {"exp(-800)", portable::Exp(-800.0), 0.0},
      {"exp(0)", portable::Exp(0.0), 1.0},
      {"log(0)", portable::Log(0.0), -kInf},
      {"log(1)", portable::Log(1.0), 0.0},
      {"pow(0, 2)", portable::Pow(0.0, 2.0), 0.0},
      {"pow(0, -1)", portable::Pow(0.0, -1.0), kInf},
      {"pow(2, 0)", portable::Pow(2.0, 0.0), 1.0},
      {"pow(1, 1e9)", portable::Pow(1.0, 1e9), 1.0},
      {"sin(0)", portable::Sin(0.0), 0.0},
      {"cos(0)", portable::Cos(0.0), 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.want) << c.name;
    EXPECT_EQ(std::signbit(c.got), std::signbit(c.want)) << c.name;
  }
  for (const double nan : {portable::Sin(kInf), portable::Cos(kNaN), portable::Atan2(kNaN, 1.0), portable::Log(-1.0),
                           portable::Pow(-2.0, 0.5), portable::Exp(kNaN)}) {
    EXPECT_TRUE(std::isnan(nan));
  }
}

TEST(PortableMathTest, RoundIsTheLibrarysRound) {
  std::vector<float> values = Grid(-40.0f, 40.0f, 8001);
  for (const float edge : {0.5f, -0.5f, 2.5f, -2.5f, 0.49999997f, -0.49999997f, 1.4999999f, 8388607.5f, -8388607.5f,
                           8388608.0f, 3e9f, -3e9f, 1e-30f, std::numeric_limits<float>::infinity()}) {
    values.push_back(edge);
  }
  for (const float v : values) {
    EXPECT_EQ(portable::Round(v), std::round(v)) << v;
    EXPECT_EQ(portable::Round(static_cast<double>(v)), std::round(static_cast<double>(v))) << v;
  }
  EXPECT_TRUE(std::isnan(portable::Round(std::numeric_limits<float>::quiet_NaN())));
}

TEST(PortableMathTest, FloatSineAndCosineAreCloseAndTheSameInEveryBuild) {
  // Within a float step at 1 of the true values over play's angles and out to where the cheap form ends.
  double worst = 0.0;
  uint64_t checksum = 1469598103934665603ull;  // FNV-1a over the bits
  auto mix = [&checksum](float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      checksum ^= (bits >> (8 * i)) & 0xffu;
      checksum *= 1099511628211ull;
    }
  };
  for (const auto& [low, high, count] : {std::tuple{-7.0f, 7.0f, 20001}, std::tuple{-400.0f, 400.0f, 20001}}) {
    for (const float x : Grid(low, high, count)) {
      float sine = 0.0f;
      float cosine = 0.0f;
      portable::FloatSinCos(x, sine, cosine);
      const long double lx = x;
      worst = std::max({worst, static_cast<double>(std::fabs(sine - std::sin(lx))),
                        static_cast<double>(std::fabs(cosine - std::cos(lx)))});
      mix(sine);
      mix(cosine);
    }
  }
  EXPECT_LE(worst, 1.2e-7);
  // The bits the native build gives: a build whose floats round otherwise (fused multiply-adds,
  // wider registers) plays other matches.
  EXPECT_EQ(checksum, 0x70f24161e3e7a224ull);
  // Beyond its range, and for what is not a number, it is SinCos.
  for (const float x : {400.5f, -1e4f, 3e9f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    float sine = 0.0f;
    float cosine = 0.0f;
    float wantSine = 0.0f;
    float wantCosine = 0.0f;
    portable::FloatSinCos(x, sine, cosine);
    portable::SinCos(x, wantSine, wantCosine);
    EXPECT_TRUE(sine == wantSine || (std::isnan(sine) && std::isnan(wantSine))) << x;
    EXPECT_TRUE(cosine == wantCosine || (std::isnan(cosine) && std::isnan(wantCosine))) << x;
  }
}

}  // namespace
