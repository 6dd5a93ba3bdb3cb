#pragma once
// Random numbers. `Random` is the engine's generator (one per engine, seeded by --seed);
// `SystemRandom` is a separate generator a behaviour can own (the spawn shuffle has its own).
// Both use the same small PCG generator, so a seeded run replays bit for bit everywhere.
#include <cstdint>

class Pcg32 {
 public:
  explicit Pcg32(uint64_t seed = 0x853c49e6748fea9bULL, uint64_t stream = 0xda3e39cb94b95bdbULL);
  uint32_t Next();
  // Uniform in [0, bound), bound > 0, without modulo bias.
  uint32_t NextBelow(uint32_t bound);
  // Uniform double in [0, 1).
  double NextDouble();

 private:
  uint64_t state_;
  uint64_t increment_;
};

class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}

  // Uniform integer in [min, max); an empty range gives min.
  int Range(int min, int max);
  // Uniform float in [min, max].
  float Range(float min, float max);
  // Uniform float in [0, 1].
  float value();

  // The engine's generator (Engine::current().random()).
  static int RangeInt(int min, int max);
  static float Value();

 private:
  Pcg32 gen_;
};

class SystemRandom {
 public:
  explicit SystemRandom(uint64_t seed) : gen_(seed, 0x14057b7ef767814fULL) {}
  // Uniform double in [0, 1).
  double NextDouble() { return gen_.NextDouble(); }

 private:
  Pcg32 gen_;
};

// A seed from the clock, for runs without --seed.
uint64_t ClockSeed();
