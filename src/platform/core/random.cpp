/*
 * Shapes integers, floats and doubles out of the 32-bit output of Pcg32::Next, which steps the
 * state forward on each call. A seeded sequence therefore depends on the order of calls as well as
 * on the seed and stream. The static calls draw from the current engine's generator and so advance
 * the same sequence as its other users.
 */
#include "platform/core/random.h"

#include <chrono>

#include "platform/core/engine.h"

// An odd increment is needed for the state to pass through all 2^64 values before it repeats.
Pcg32::Pcg32(uint64_t seed, uint64_t stream) : state_(0), increment_((stream << 1u) | 1u) {
  Next();
  state_ += seed;
  Next();
}

uint32_t Pcg32::Next() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint32_t Pcg32::NextBelow(uint32_t bound) {
  // This is 2^32 mod bound, the count of low draws to reject so that the rest divide evenly: for
  // bound 10 it is 6, leaving 4294967290 values.
  const uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    const uint32_t r = Next();
    if (r >= threshold) return r % bound;
  }
}

double Pcg32::NextDouble() {
  // Two draws in a fixed order: operands of one expression may be evaluated in either order,
  // which would make a seeded sequence depend on the compiler.
  const uint64_t high = Next();
  const uint32_t low = Next();
  const uint64_t bits = (high << 21) ^ (low >> 11);
  return static_cast<double>(bits & ((1ULL << 53) - 1)) / static_cast<double>(1ULL << 53);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Subtracted in 64 bits, as the span can exceed an int: -2000000000 to 2000000000 gives
  // 4000000000, which still fits uint32_t.
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(static_cast<int64_t>(min) + gen_.NextBelow(span));
}

float Random::Range(float min, float max) {
  const float t = static_cast<float>(gen_.Next()) / 4294967295.0f;
  return min + (max - min) * t;
}

float Random::value() { return Range(0.0f, 1.0f); }

int Random::RangeInt(int min, int max) { return Engine::current().random().Range(min, max); }
float Random::Value() { return Engine::current().random().value(); }

uint64_t ClockSeed() {
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
         static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}
