/*
 * Pins down the random generator: exact outputs for fixed seeds, then the bounds and spread of its
 * integer and float ranges. The exact values break if seeding, mixing or the mapping from draw to
 * result changes. The statistical tests use fixed seeds too, so their verdict is the same on each
 * run. RandomGenerator holds its own state, while Random is one global generator that must be
 * seeded before its output can be compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

#include "engine/platform/Random.h"

using engine::Random;
using engine::RandomGenerator;

// Golden values come from an independent implementation of splitmix64 seeding and
// xoroshiro128+ (upper 32 bits); seeding 1234567 gives splitmix64's published first outputs
// 6457827717110365317 and 3203168211198807973, whose sum's upper half is 0x8612c09c.
TEST(RandomGenerator, ASeedFixesTheSequence) {
  EXPECT_EQ(RandomGenerator(1234567).NextU32(), 0x8612c09cu);

  RandomGenerator g(12345);
  const std::vector<uint32_t> expected = {0x56805f3e, 0xe8c8fb10, 0x67b37a0b, 0x23a7130d, 0x843fff3c};
  std::vector<uint32_t> got;
  for (size_t i = 0; i < expected.size(); ++i) got.push_back(g.NextU32());
  EXPECT_EQ(got, expected);

  RandomGenerator zero(0);
  EXPECT_EQ(zero.NextU32(), 0x509946a4u);
  EXPECT_EQ(zero.NextU32(), 0xd805fcacu);

  RandomGenerator ints(42);
  std::vector<int> digits;
  for (int i = 0; i < 10; ++i) digits.push_back(ints.Range(0, 10));
  EXPECT_EQ(digits, (std::vector<int>{9, 0, 5, 3, 4, 9, 8, 5, 6, 4}));

  RandomGenerator wide(42);
  // Starts from the same draw as the digits above: 1724323160 - INT_MIN is about 0.90 of 2^32, and
  // 0.90 of ten values gives the 9.
  EXPECT_EQ(wide.Range(INT_MIN, INT_MAX), 1724323160);
  EXPECT_EQ(wide.Range(INT_MIN, INT_MAX), -1816749368);
  EXPECT_EQ(wide.Range(INT_MIN, INT_MAX), 126879434);

  RandomGenerator floats(7);
  EXPECT_EQ(floats.Value(), 0.40661805868148804f);
  EXPECT_EQ(floats.Value(), 0.0028492810670286417f);
  EXPECT_EQ(floats.Value(), 0.12521792948246002f);
}

TEST(RandomGenerator, ReseedingRestartsAndTheGlobalGeneratorFollowsTheSameRules) {
  RandomGenerator a(99);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(a.Range(-1000, 1000));
  a.Seed(99);
  Random::Seed(99);
  // Over 2000 possible values two seeds may agree by chance now and then, so the check asks for
  // more than 15 differences, not 20.
  RandomGenerator other(100);
  int differing = 0;
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(a.Range(-1000, 1000), first[static_cast<size_t>(i)]);
    EXPECT_EQ(Random::Range(-1000, 1000), first[static_cast<size_t>(i)]);
    differing += other.Range(-1000, 1000) != first[static_cast<size_t>(i)];
  }
  EXPECT_GT(differing, 15);

  Random::Seed(5);
  RandomGenerator same(5);
  EXPECT_EQ(Random::Value(), same.Value());
  EXPECT_EQ(Random::Range(1.0f, 2.0f), same.Range(1.0f, 2.0f));
}

TEST(RandomGenerator, IntegersStayInsideTheHalfOpenRangeAndCoverIt) {
  RandomGenerator g(2024);
  struct Case {
    int min, max;
  };
  for (Case c : {Case{-3, 4}, Case{0, 1}, Case{11, 17}, Case{INT_MAX - 2, INT_MAX}, Case{INT_MIN, INT_MIN + 3}}) {
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) {
      int v = g.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      ++seen[v];
    }
    // Checks that each value in the range came up: -3..4 has 7 values, and INT_MAX - 2..INT_MAX
    // has 2 because the maximum is excluded. The 64-bit subtraction avoids overflow.
    EXPECT_EQ(seen.size(), static_cast<size_t>(static_cast<int64_t>(c.max) - c.min)) << c.min << ".." << c.max;
  }
  // An empty or reversed range returns its first bound.
  EXPECT_EQ(g.Range(5, 5), 5);
  EXPECT_EQ(g.Range(5, 2), 5);
  for (int i = 0; i < 1000; ++i) ASSERT_NE(g.Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(RandomGenerator, IntegersAreEvenlySpread) {
  // A span of 3 * 2^30 is where taking the draw modulo the span would favour the lower third
  // twice over; the shares of the three thirds must come out equal.
  RandomGenerator g(77);
  const int64_t third = int64_t{1} << 30;
  int counts[3] = {};
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) {
    int64_t v = static_cast<int64_t>(g.Range(INT_MIN, static_cast<int>(INT_MIN + 3 * third))) - INT_MIN;
    ++counts[v / third];
  }
  // Expects 20000 per third, give or take 1200. A plain modulo would give about 30000, 15000 and
  // 15000.
  for (int c : counts) EXPECT_NEAR(c, draws / 3, draws / 50);
}

TEST(RandomGenerator, FloatsStayInsideTheClosedRange) {
  RandomGenerator g(31337);
  struct Case {
    float min, max;
  };
  // The fourth case has its bounds reversed, which float ranges accept. The last spans 6.8e38,
  // more than a float can hold.
  for (Case c : {Case{0.0f, 1.0f}, Case{-5.0f, 5.0f}, Case{0.1f, 0.2f}, Case{3.0f, 2.0f}, Case{-3.4e38f, 3.4e38f}}) {
    const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    float smallest = hi, largest = lo;
    for (int i = 0; i < 5000; ++i) {
      float v = g.Range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      smallest = std::min(smallest, v);
      largest = std::max(largest, v);
    }
    // The draws spread over the whole range rather than clustering.
    const double span = static_cast<double>(hi) - lo;
    EXPECT_LT(smallest, lo + span * 0.01);
    EXPECT_GT(largest, hi - span * 0.01);
  }
  EXPECT_EQ(g.Range(2.5f, 2.5f), 2.5f);
}
