/*
 * Converts between the system clock, the save file's 64-bit form, ISO text and a count of
 * 100-nanosecond ticks. Now and ToIsoString share a pair of inverse calendar helpers that count
 * days from 0001-01-01, while the binary form only packs and unpacks bits.
 */
#include "colony/state/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace Quarrow {
namespace {

// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March here, so January and February belong to the year before and a
  // leap day comes last.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days before the month, with March as 0: the formula gives 0 for March, 31 for April, 61 for
  // May and 306 for January.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 shifts 0000-03-01 to 1970-01-01; 719162 is 0001-01-01 to 1970-01-01.
  return era * 146097 + static_cast<int64_t>(doe) - 719468 + 719162;
}

void CivilFromDays(int64_t days, int64_t& y, unsigned& m, unsigned& d) {
  int64_t z = days - 719162 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. The last term matters on the final day of the
  // 400-year cycle: 146096 gives 145999 / 365 = 399, where without it the result would be 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

}  // namespace

DateTime DateTime::Now() {
  using namespace std::chrono;
  auto now = system_clock::now();
  auto since_epoch = duration_cast<nanoseconds>(now.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(since_epoch / 1'000'000'000);
  std::tm local{};
  localtime_r(&seconds, &local);
  // Built from the local calendar fields, so the ticks hold the local clock reading and not
  // universal time.
  int64_t days = DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                               static_cast<unsigned>(local.tm_mday));
  int64_t whole = days * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  // Nanoseconds to ticks, dropping the remainder: 123456789 becomes 1234567.
  int64_t fraction = (since_epoch % 1'000'000'000) / 100;
  return DateTime{whole * kTicksPerSecond + fraction, DateTimeKind::Local};
}

uint64_t DateTime::ToBinary() const {
  // The largest valid tick count is below 2 to the 62nd, so the mask loses nothing from a value in
  // range.
  return (static_cast<uint64_t>(ticks) & 0x3FFFFFFFFFFFFFFFull) | (static_cast<uint64_t>(kind) << 62);
}

bool DateTime::FromBinary(uint64_t bits, DateTime& out) {
  int64_t t = static_cast<int64_t>(bits & 0x3FFFFFFFFFFFFFFFull);
  // 62 bits can hold more than the last valid tick. On failure the output is left untouched.
  if (t > kMaxTicks) return false;
  unsigned k = static_cast<unsigned>(bits >> 62);
  out.ticks = t;
  out.kind = k == 0 ? DateTimeKind::Unspecified : k == 1 ? DateTimeKind::Utc : DateTimeKind::Local;
  return true;
}

std::string DateTime::ToIsoString() const {
  // Whole days go to the calendar helper and the rest gives the time of day; 0 ticks prints as
  // 0001-01-01T00:00:00.0000000.
  int64_t days = ticks / (86400 * kTicksPerSecond);
  int64_t rest = ticks % (86400 * kTicksPerSecond);
  int64_t y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  int64_t secs = rest / kTicksPerSecond;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%07lld", static_cast<long long>(y), m, d,
                static_cast<long long>(secs / 3600), static_cast<long long>(secs / 60 % 60),
                static_cast<long long>(secs % 60), static_cast<long long>(rest % kTicksPerSecond));
  return buf;
}

}  // namespace Quarrow
