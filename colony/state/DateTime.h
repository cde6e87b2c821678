#pragma once
// A point in time as the save file stores it: 100-nanosecond ticks since 0001-01-01 00:00 and
// whether the clock reading was local, universal or unspecified.
#include <cstdint>
#include <string>

namespace Quarrow {

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  // Ticks of 1970-01-01 00:00.
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
  // Ticks of 9999-12-31 23:59:59.9999999, the last representable instant.
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

  int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;

  // The local wall-clock time now, of kind Local.
  static DateTime Now();

  // The 64-bit form of the file: ticks in the low 62 bits, the kind in the top two.
  uint64_t ToBinary() const;
  // False when the ticks are out of range. Kind 3 (a local time in an ambiguous hour) reads as Local.
  static bool FromBinary(uint64_t bits, DateTime& out);

  // "2026-12-22T22:47:15.1234567" (no zone designator).
  std::string ToIsoString() const;

  bool operator==(const DateTime&) const = default;
};

}  // namespace Quarrow
