#pragma once
// Sums and products of authored quantities are taken in 64 bits and clamped back to int, so a
// huge count stays huge instead of wrapping to a negative (free) one.
#include <cstdint>
#include <limits>

namespace Quarrow {

inline int ClampToInt(int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

inline int AddClamped(int a, int b) { return ClampToInt(int64_t{a} + int64_t{b}); }
inline int MulClamped(int a, int b) { return ClampToInt(int64_t{a} * int64_t{b}); }

}  // namespace Quarrow
