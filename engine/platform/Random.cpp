#include "engine/platform/Random.h"

#include <chrono>
#include <random>

namespace engine {
namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

RandomGenerator::RandomGenerator(uint64_t seed) { Seed(seed); }

void RandomGenerator::Seed(uint64_t seed) {
  state_[0] = SplitMix64(seed);
  state_[1] = SplitMix64(seed);
  // The all-zero state would repeat zero forever.
  if (state_[0] == 0 && state_[1] == 0) state_[1] = 1;
}

// xoroshiro128+ (rotations 24, 16, 37). Its lowest bits are weak, so only the upper half of
// each 64-bit output is used.
uint32_t RandomGenerator::NextU32() {
  const uint64_t s0 = state_[0];
  uint64_t s1 = state_[1];
  const uint64_t result = s0 + s1;
  s1 ^= s0;
  state_[0] = Rotl(s0, 24) ^ s1 ^ (s1 << 16);
  state_[1] = Rotl(s1, 37);
  return static_cast<uint32_t>(result >> 32);
}

// Unbiased: multiply-and-shift onto the span, redrawing the few values that would favour the
// low results. The span is computed in 64 bits so that the full int range works.
int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  uint64_t m = static_cast<uint64_t>(NextU32()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    const uint32_t threshold = static_cast<uint32_t>((uint64_t{1} << 32) % span);
    while (low < threshold) {
      m = static_cast<uint64_t>(NextU32()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

// 24 random bits over 2^24 - 1 steps, so that both 0 and 1 occur.
float RandomGenerator::Value() {
  return static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
}

float RandomGenerator::Range(float min, float max) {
  const float t = Value();
  // Blended rather than min + (max - min) * t: exact at both ends and no overflow of the span.
  float v = (1.0f - t) * min + t * max;
  // Rounding may step just outside the ends; keep the promise of [min, max].
  const float lo = min < max ? min : max;
  const float hi = min < max ? max : min;
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return v;
}

RandomGenerator& Random::Global() {
  // Each launch draws other ids and rolls; code that needs a repeatable run seeds it.
  static RandomGenerator global([] {
    uint64_t seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    try {
      std::random_device device;
      seed ^= (static_cast<uint64_t>(device()) << 32) ^ device();
    } catch (...) {
      // No entropy source: the clock alone still varies between launches.
    }
    return seed;
  }());
  return global;
}

void Random::Seed(uint64_t seed) { Global().Seed(seed); }
int Random::Range(int min, int max) { return Global().Range(min, max); }
float Random::Range(float min, float max) { return Global().Range(min, max); }
float Random::Value() { return Global().Value(); }

}  // namespace engine
