#include "colony/sim/FrameTimeHistogram.h"

#include <algorithm>
#include <cmath>

namespace Quarrow {
namespace {

size_t BucketOf(double ms) {
  if (!(ms > FrameTimeHistogram::kSmallestMs)) return 0;  // also NaN
  const double at = std::log(ms / FrameTimeHistogram::kSmallestMs) / std::log(FrameTimeHistogram::kGrowth);
  return static_cast<size_t>(std::min(at, static_cast<double>(FrameTimeHistogram::kBuckets - 1)));
}

// The geometric middle of a bucket: at most half a bucket's growth from anything in it.
double MiddleOf(size_t bucket) {
  return FrameTimeHistogram::kSmallestMs * std::pow(FrameTimeHistogram::kGrowth, static_cast<double>(bucket) + 0.5);
}

}  // namespace

void FrameTimeHistogram::Add(double ms) {
  if (std::isnan(ms)) ms = 0;
  ++counts_[BucketOf(ms)];
  min_ = count_ == 0 ? ms : std::min(min_, ms);
  max_ = count_ == 0 ? ms : std::max(max_, ms);
  ++count_;
}

double FrameTimeHistogram::QuantileMs(double q) const {
  if (count_ == 0) return 0;
  const double rank = std::clamp(std::ceil(q * static_cast<double>(count_)), 1.0, static_cast<double>(count_));
  if (rank >= static_cast<double>(count_)) return max_;
  uint64_t seen = 0;
  for (size_t bucket = 0; bucket < kBuckets; ++bucket) {
    seen += counts_[bucket];
    // The last bucket has no upper edge: the longest time is the best guess there.
    if (static_cast<double>(seen) < rank) continue;
    return bucket + 1 == kBuckets ? max_ : std::clamp(MiddleOf(bucket), min_, max_);
  }
  return max_;
}

}  // namespace Quarrow
