#pragma once
// Seedable random numbers with our own mappings, so that a seed gives the same sequence on every
// platform and compiler (no std distributions). One global generator serves the game; the world
// generator and tests make their own.
#include <cstdint>

namespace engine {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 0x9E3779B97F4A7C15ull);
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // Integer in [min, max), every value equally likely; returns min when max <= min.
  int Range(int min, int max);
  // Float in [min, max], both ends included (2^24 evenly spaced steps of Value()).
  float Range(float min, float max);
  // Float in [0, 1].
  float Value();

 private:
  uint64_t state_[2];
};

// The global generator, seeded differently on every launch until Seed is called.
class Random {
 public:
  static void Seed(uint64_t seed);
  static int Range(int min, int max);
  static float Range(float min, float max);
  static float Value();
  static RandomGenerator& Global();
};

}  // namespace engine
