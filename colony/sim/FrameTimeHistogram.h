#pragma once
// The wall times of a run's frames, counted in a fixed set of buckets: the same few kilobytes
// for a minute of game time or a year of it, with quantiles to within half a percent.
#include <array>
#include <cstddef>
#include <cstdint>

namespace Quarrow {

class FrameTimeHistogram {
 public:
  // Buckets grow by 1 % from 1 microsecond: 2084 of them reach past 1000 seconds. Shorter times
  // fall into the first (read as about a microsecond) and longer ones into the last.
  static constexpr double kSmallestMs = 0.001;
  static constexpr double kGrowth = 1.01;
  static constexpr size_t kBuckets = 2084;

  void Add(double ms);
  uint64_t count() const { return count_; }
  // The nearest-rank q-quantile (0.5 the median, 1 the longest): the smallest time with at least
  // q of the frames at or below it, as the middle of its bucket (never outside the shortest and
  // the longest time seen, which are exact). 0 without frames.
  double QuantileMs(double q) const;

 private:
  std::array<uint64_t, kBuckets> counts_{};
  uint64_t count_ = 0;
  double min_ = 0, max_ = 0;
};

}  // namespace Quarrow
