// The shortest float text the WebAssembly build writes with its own layout gives what the
// standard library's to_chars gives, for floats and doubles: plain and exponent forms, their
// ties, the longest mantissas, the smallest and largest values, and random bit patterns.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/core/number_chars.h"

namespace {

template <class T>
std::string Ours(T value) {
  char text[64];
  const auto result = number_chars_detail::ShortestFloat(text, text + sizeof text, value);
  return result.ec == std::errc() ? std::string(text, result.ptr) : "<too long>";
}

#if defined(__cpp_lib_to_chars)
template <class T>
std::string Standard(T value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

template <class T>
std::vector<T> Cases() {
  using L = std::numeric_limits<T>;
  return {T(0),       T(-0.0),   T(1),       T(-1),         T(0.1),        T(1.5),       T(10),
          T(100),     T(1e5),    T(1e6),     T(1e7),        T(123456789),  T(1e-3),      T(1e-4),
          T(1e-5),    T(0.0625), T(-2.5e-7), T(75.283333), T(100.01667),  T(3.4e38),    L::min(),
          L::max(),   L::lowest(), L::denorm_min(), L::epsilon(), L::infinity(), -L::infinity()};
}

template <class T, class Bits>
void ExpectLikeTheStandard() {
  for (T value : Cases<T>()) EXPECT_EQ(Ours(value), Standard(value)) << "value " << Standard(value);
  std::mt19937_64 random(7);
  for (int i = 0; i < 4000; ++i) {
    const Bits bits = static_cast<Bits>(random());
    T value;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isnan(value)) continue;
    ASSERT_EQ(Ours(value), Standard(value));
  }
}

#endif

// Natively: the WebAssembly build's library has no float to_chars to compare with.
TEST(NumberCharsTest, TheShortestFloatTextIsTheStandardLibrarysForFloatsAndDoubles) {
#if defined(__cpp_lib_to_chars)
  ExpectLikeTheStandard<float, uint32_t>();
  ExpectLikeTheStandard<double, uint64_t>();
#else
  GTEST_SKIP() << "no float to_chars in this standard library";
#endif
}

TEST(NumberCharsTest, TheShortestFloatTextSaysWhenItHasNoRoom) {
  char text[3];
  const auto result = number_chars_detail::ShortestFloat(text, text + sizeof text, 1234.5f);
  EXPECT_EQ(result.ec, std::errc::value_too_large);
  EXPECT_EQ(result.ptr, text + sizeof text);
}

}  // namespace
