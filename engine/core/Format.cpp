/*
 * Turns numbers, bools and placeholder strings into text, working on decimal digits instead of
 * binary values. FormatArgs scans the format string and hands each matched placeholder to Render,
 * which picks the conversion by the argument's kind. A finite number becomes a Decimal;
 * FormatDecimal tries the letter codes first, then the digit patterns, and falls back to the plain
 * text. Rounding must come before the digits are laid out and before Signed decides on the minus
 * sign.
 */
#include "engine/core/Format.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// A finite number as decimal digits: value = 0.digits x 10^point, digits without leading zeros
// ("" for zero).
struct Decimal {
  bool negative = false;
  std::string digits;
  // 123.45 is digits "12345" with point 3, and 0.05 is digits "5" with point -1.
  int point = 0;
};

// Shortest round-trip digits of a float or double, taken from std::to_chars' scientific form.
template <class T>
Decimal ShortestDecimal(T v) {
  Decimal d;
  d.negative = std::signbit(v);
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  size_t e = text.find('e');
  std::string_view mantissa = text.substr(0, e);
  int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  for (char c : mantissa)
    if (c != '.') d.digits += c;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  // Scientific form has one digit before its point while Decimal has none, hence the extra one:
  // 1.5e+02 becomes digits "15" with point 3.
  d.point = exponent + 1;
  if (d.digits.empty()) d.point = 0;
  return d;
}

Decimal IntegerDecimal(int64_t v) {
  Decimal d;
  d.negative = v < 0;
  // Magnitude in unsigned arithmetic, so that INT64_MIN has one too.
  uint64_t magnitude = d.negative ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  d.digits = std::to_string(magnitude);
  if (d.digits == "0") d.digits.clear();
  // Taken before the trailing zeros go: 1200 ends as digits "12" with point 4.
  d.point = static_cast<int>(d.digits.size());
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
  return d;
}

// Rounds to `decimals` places after the point, halves away from zero.
void RoundTo(Decimal& d, int decimals) {
  // The number of leading digits that survive. For 2.675 to two places it is 1 + 2 = 3; the fourth
  // digit is 5, so "267" rounds up to "268".
  const long keep = static_cast<long>(d.point) + decimals;
  if (keep >= static_cast<long>(d.digits.size())) return;
  // The value is below a tenth of the last kept place and cannot round up. With keep at 0 it still
  // can: 0.005 to two places becomes 0.01.
  if (keep < 0) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    long i = keep - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.digits[static_cast<size_t>(i)];
    } else {
      // Only nines were kept, or no digit at all, so the carry opens a new leading place: 9.99 to
      // one decimal turns "99" into "100" with point 2, which is 10.
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
}

std::string IntegerPart(const Decimal& d) {
  if (d.point <= 0) return "0";
  std::string s;
  for (int i = 0; i < d.point; ++i) s += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0';
  return s;
}

std::string FractionPart(const Decimal& d, int decimals) {
  std::string s;
  for (int i = 0; i < decimals; ++i) {
    // A negative index is a zero between the point and the first digit: 0.05 to two decimals reads
    // index -1 as 0, then index 0 as 5. Digits past the last place are cut, not rounded.
    long index = static_cast<long>(d.point) + i;
    s += index >= 0 && index < static_cast<long>(d.digits.size()) ? d.digits[static_cast<size_t>(index)] : '0';
  }
  return s;
}

std::string Grouped(const std::string& integer) {
  std::string s;
  const size_t n = integer.size();
  for (size_t i = 0; i < n; ++i) {
    // Counts from the right: seven digits get commas with six and three left, "1,234,567". Signed
    // adds the minus later, so it never counts as a digit.
    if (i > 0 && (n - i) % 3 == 0) s += ',';
    s += integer[i];
  }
  return s;
}

// A value that rounds to zero prints without a sign ("-0.001" under "F2" is "0.00").
std::string Signed(const Decimal& d, std::string body) {
  return d.negative && !d.digits.empty() ? "-" + body : body;
}

// "F<n>" / "N<n>" (and "D<n>" for integers); n defaults to 2 for F and N. -1 when not one of these.
struct StandardCode {
  char kind = 0;
  int precision = -1;
};

StandardCode ParseStandard(std::string_view code) {
  StandardCode sc;
  // Three characters leave room for a letter and two digits, so the precision stays within 0 to
  // 99. A failed check returns kind 0, because kind is set only at the end.
  if (code.empty() || code.size() > 3) return sc;
  char k = code[0];
  if (k >= 'a' && k <= 'z') k = static_cast<char>(k - 'a' + 'A');
  if (k != 'F' && k != 'N' && k != 'D') return sc;
  int precision = -1;
  if (code.size() > 1) {
    precision = 0;
    for (char c : code.substr(1)) {
      if (c < '0' || c > '9') return sc;
      precision = precision * 10 + (c - '0');
    }
  }
  sc.kind = k;
  sc.precision = precision < 0 ? (k == 'D' ? 0 : 2) : precision;
  return sc;
}

// Custom digit patterns: '0' is a digit always shown, '#' a digit shown when significant, one
// '.' and ',' between integer placeholders for thousands groups ("00", "0.0#", "#,##0").
struct Pattern {
  bool valid = false;
  int min_integer = 0;
  int min_decimals = 0;
  int max_decimals = 0;
  bool grouped = false;
};

Pattern ParsePattern(std::string_view code) {
  Pattern p;
  if (code.empty() || code.size() > 64) return p;
  bool after_point = false;
  bool any_digit = false;
  for (char c : code) {
    if (c == '0' || c == '#') {
      any_digit = true;
      if (after_point) {
        ++p.max_decimals;
        // A later '0' also forces the places before it: "0.0#" needs one decimal and allows two,
        // "0.0#0" needs all three.
        if (c == '0') p.min_decimals = p.max_decimals;
      } else if (c == '0') {
        ++p.min_integer;
      }
    } else if (c == '.' && !after_point) {
      after_point = true;
    } else if (c == ',' && !after_point) {
      p.grouped = true;
    } else {
      return p;
    }
  }
  p.valid = any_digit;
  return p;
}

std::string ApplyPattern(Decimal d, const Pattern& p) {
  RoundTo(d, p.max_decimals);
  std::string integer = IntegerPart(d);
  // A lone zero is dropped and comes back only as padding, so 0.5 is ".5" under "#.0" and "0.5"
  // under "0.0".
  if (integer == "0") integer.clear();
  while (static_cast<int>(integer.size()) < p.min_integer) integer.insert(integer.begin(), '0');
  // Padding comes first so that its zeros are grouped too: 7 under "0,000" is "0,007".
  if (p.grouped) integer = Grouped(integer);
  std::string fraction = FractionPart(d, p.max_decimals);
  while (static_cast<int>(fraction.size()) > p.min_decimals && fraction.back() == '0') fraction.pop_back();
  std::string body = fraction.empty() ? integer : integer + "." + fraction;
  if (body.empty()) body = "0";
  return Signed(d, body);
}

std::string ApplyFixed(Decimal d, int decimals, bool grouped) {
  RoundTo(d, decimals);
  std::string integer = IntegerPart(d);
  if (grouped) integer = Grouped(integer);
  return Signed(d, decimals > 0 ? integer + "." + FractionPart(d, decimals) : integer);
}

std::string FormatDecimal(const Decimal& d, std::string_view code, bool is_integer, const std::string& plain) {
  if (code.empty()) return plain;
  StandardCode sc = ParseStandard(code);
  if (sc.kind == 'F' || sc.kind == 'N') return ApplyFixed(d, sc.precision, sc.kind == 'N');
  if (sc.kind == 'D') {
    if (!is_integer) return plain;
    std::string integer = IntegerPart(d);
    while (static_cast<int>(integer.size()) < sc.precision) integer.insert(integer.begin(), '0');
    return Signed(d, integer);
  }
  Pattern p = ParsePattern(code);
  if (p.valid) return ApplyPattern(d, p);
  return plain;
}

template <class T>
std::string ShortestText(T v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  Decimal d = ShortestDecimal(v);
  std::string sign = d.negative ? "-" : "";
  // Negative zero keeps its sign here, unlike under a numeric code, where Signed drops it.
  if (d.digits.empty()) return sign + "0";
  const int exponent = d.point - 1;
  if (exponent >= 15 || exponent < -5) {
    std::string s = sign + d.digits.substr(0, 1);
    if (d.digits.size() > 1) s += "." + d.digits.substr(1);
    const int magnitude = std::abs(exponent);
    s += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) s += '0';
    return s + std::to_string(magnitude);
  }
  std::string integer = IntegerPart(d);
  // Digits left over after the integer part: 0.05 has 1 - (-1) = 2, while 1200 has 2 - 4 = -2 and
  // prints as an integer.
  const int decimals = static_cast<int>(d.digits.size()) - d.point;
  return sign + (decimals > 0 ? integer + "." + FractionPart(d, decimals) : integer);
}

size_t TextWidth(const std::string& s) {
  size_t n = 0;
  // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte letter counts as
  // one column.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

std::string Render(const FormatArg& arg, std::string_view code) {
  switch (arg.kind) {
    case FormatArg::Kind::Text:
      return arg.text;
    case FormatArg::Kind::Bool:
      return BoolToText(arg.i != 0);
    case FormatArg::Kind::Int:
      return FormatNumber(arg.i, code);
    case FormatArg::Kind::Float:
      // A single goes back to float, so its digits come from float precision: 0.1f prints "0.1",
      // not the longer digits of the double it was widened to.
      return arg.is_single ? FormatNumber(static_cast<float>(arg.f), code) : FormatNumber(arg.f, code);
  }
  return {};
}

// Reads up to `max_digits` decimal digits at f[i]; -1 when there are none or too many.
long ReadNumber(std::string_view f, size_t& i, size_t max_digits) {
  size_t start = i;
  long value = 0;
  while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
    // The cap keeps value far from overflow. i has moved by then, so FormatArgs passes a lookahead
    // position and not its own place.
    if (i - start >= max_digits) return -1;
    value = value * 10 + (f[i] - '0');
    ++i;
  }
  return i == start ? -1 : value;
}

}  // namespace

std::string FormatArgs(std::string_view f, const std::vector<FormatArg>& args) {
  std::string out;
  out.reserve(f.size() + 16);
  size_t i = 0;
  while (i < f.size()) {
    const char c = f[i];
    if (c == '}') {
      out += '}';
      i += (i + 1 < f.size() && f[i + 1] == '}') ? 2 : 1;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < f.size() && f[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    // {index[,alignment][:code]}
    size_t j = i + 1;
    long index = ReadNumber(f, j, 6);
    long alignment = 0;
    bool ok = index >= 0;
    if (ok && j < f.size() && f[j] == ',') {
      ++j;
      bool left = j < f.size() && f[j] == '-';
      if (left) ++j;
      long width = ReadNumber(f, j, 3);
      ok = width >= 0;
      alignment = left ? -width : width;
    }
    std::string_view code;
    if (ok && j < f.size() && f[j] == ':') {
      size_t start = ++j;
      while (j < f.size() && f[j] != '}' && f[j] != '{') ++j;
      code = f.substr(start, j - start);
    }
    ok = ok && j < f.size() && f[j] == '}';
    // Only the brace is written and scanning goes on right behind it, so "{x {0}" prints "{x " and
    // then argument 0.
    if (!ok) {
      out += '{';
      ++i;
      continue;
    }
    if (static_cast<size_t>(index) >= args.size()) {
      out.append(f.substr(i, j + 1 - i));
    } else {
      std::string text = Render(args[static_cast<size_t>(index)], code);
      const size_t width = static_cast<size_t>(std::labs(alignment));
      const size_t have = TextWidth(text);
      if (have < width) {
        std::string pad(width - have, ' ');
        text = alignment > 0 ? pad + text : text + pad;
      }
      out += text;
    }
    i = j + 1;
  }
  return out;
}

int RoundHalfEven(double v) {
  if (std::isnan(v)) return 0;
  // The limits are handled first because converting an out-of-range double to int is undefined.
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  // Independent of the floating-point rounding mode; v - floor(v) is exact in this range.
  const double down = std::floor(v);
  const double rest = v - down;
  double r = down;
  // -2.5 has floor -3 and rest 0.5; -3 is odd, so it goes up to -2. 2.5 has the even floor 2 and
  // stays there.
  if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0.0)) r = down + 1.0;
  return static_cast<int>(r);
}

std::string FormatNumber(double v, std::string_view code) {
  if (!std::isfinite(v)) return DoubleToText(v);
  return FormatDecimal(ShortestDecimal(v), code, false, DoubleToText(v));
}

std::string FormatNumber(float v, std::string_view code) {
  if (!std::isfinite(v)) return FloatToText(v);
  return FormatDecimal(ShortestDecimal(v), code, false, FloatToText(v));
}

std::string FormatNumber(int64_t v, std::string_view code) {
  return FormatDecimal(IntegerDecimal(v), code, true, std::to_string(v));
}

std::string FloatToText(float v) { return ShortestText(v); }
std::string DoubleToText(double v) { return ShortestText(v); }
std::string BoolToText(bool v) { return v ? "True" : "False"; }

}  // namespace engine
