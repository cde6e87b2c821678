// The frame times of a colony run: a fixed-size histogram whose quantiles stay within half a
// percent of the exact ones, however many frames are added.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "colony/sim/ColonyRun.h"
#include "colony/sim/FrameTimeHistogram.h"

namespace Quarrow {
namespace {

// The nearest-rank quantile of the times themselves.
double Exact(std::vector<double> times, double q) {
  std::sort(times.begin(), times.end());
  const double rank = std::clamp(std::ceil(q * static_cast<double>(times.size())), 1.0, double(times.size()));
  return times[static_cast<size_t>(rank) - 1];
}

TEST(FrameTimeHistogram, QuantilesAreWithinHalfAPercentOfTheExactOnes) {
  const struct {
    const char* name;
    int frames;
    std::function<double(int)> time;
  } cases[] = {
      {"steady", 10000, [](int) { return 4.2; }},
      {"spread", 10000, [](int i) { return 0.05 + 0.013 * (i % 997); }},
      {"rare spikes", 20000, [](int i) { return i % 500 == 0 ? 250.0 + i / 1000 : 1.0 + 0.001 * (i % 37); }},
      {"one frame", 1, [](int) { return 16.7; }},
  };
  for (const auto& c : cases) {
    FrameTimeHistogram histogram;
    std::vector<double> times;
    for (int i = 0; i < c.frames; ++i) {
      times.push_back(c.time(i));
      histogram.Add(times.back());
    }
    EXPECT_EQ(histogram.count(), static_cast<uint64_t>(c.frames)) << c.name;
    for (double q : {0.0, 0.25, 0.5, 0.9, 0.99, 0.999}) {
      const double exact = Exact(times, q);
      EXPECT_NEAR(histogram.QuantileMs(q), exact, exact * 0.005 + 1e-9) << c.name << " q " << q;
    }
    EXPECT_EQ(histogram.QuantileMs(1.0), *std::max_element(times.begin(), times.end())) << c.name << ": exact";
  }
  EXPECT_EQ(FrameTimeHistogram().QuantileMs(0.5), 0.0) << "no frames";
  // Beyond the buckets at both ends: below a microsecond reads as about one, above 1000 seconds as
  // the longest.
  FrameTimeHistogram extremes;
  for (double ms : {1e-5, 2e-5, 3e-5, 5e6, 7e6}) extremes.Add(ms);
  EXPECT_LE(extremes.QuantileMs(0.5), 0.00101);
  EXPECT_EQ(extremes.QuantileMs(0.8), 7e6);
}

// A year of game time at the slowest speed is some 47 million frames: the run keeps a count per
// bucket, not a time per frame.
TEST(FrameTimeHistogram, ARunKeepsItsFrameTimesInAFixedSize) {
  static_assert(sizeof(ColonyRunResult::frame_ms) == sizeof(FrameTimeHistogram));
  static_assert(sizeof(FrameTimeHistogram) < 20000, "a fixed array of counts, nothing on the heap");
  ColonyRunResult run;
  for (int i = 0; i < 1000000; ++i) run.frame_ms.Add(i % 100 == 99 ? 40.0 : 8.0);
  EXPECT_EQ(run.frame_ms.count(), 1000000u);
  EXPECT_NEAR(run.FrameQuantileMs(0.5), 8.0, 0.04);
  EXPECT_NEAR(run.FrameQuantileMs(0.99), 8.0, 0.04);
  EXPECT_NEAR(run.FrameQuantileMs(0.995), 40.0, 0.2);
  EXPECT_EQ(run.FrameQuantileMs(1.0), 40.0);
}

}  // namespace
}  // namespace Quarrow
