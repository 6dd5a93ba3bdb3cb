// Our math functions: the float forms are the exactly rounded values (what makes every build agree),
// and the edge inputs give what the C library gives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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

}  // namespace
