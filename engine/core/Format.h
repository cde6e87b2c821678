#pragma once
// Text formatting as the game's messages use it: format("{0} of {1:00}", a, b) with numbered
// placeholders and the numeric codes "00" (zero padding to the digit count), "F2" (fixed
// decimals), "N0" (thousands groups, fixed decimals); plus the number texts the game shows.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// One argument of format(), already turned into a tagged value.
struct FormatArg {
  enum class Kind { Int, Float, Text, Bool } kind;
  int64_t i = 0;
  double f = 0;
  std::string text;
  bool is_single = false;  // a 32-bit float: shortest text uses float precision

  FormatArg(const char* v) : kind(Kind::Text), text(v ? v : "") {}
  FormatArg(std::string_view v) : kind(Kind::Text), text(v) {}
  FormatArg(const std::string& v) : kind(Kind::Text), text(v) {}
  FormatArg(bool v) : kind(Kind::Bool), i(v) {}
  FormatArg(char v) : kind(Kind::Text), text(1, v) {}  // a character, not its code
  FormatArg(float v) : kind(Kind::Float), f(v), is_single(true) {}
  FormatArg(double v) : kind(Kind::Float), f(v) {}
  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                          !std::is_same_v<T, char>, int> = 0>
  FormatArg(T v) : kind(Kind::Int), i(static_cast<int64_t>(v)) {}
};

// A placeholder is {index}, {index:code} or {index,width[:code]} (width right-aligns with
// spaces, -width left-aligns); "{{" and "}}" are literal braces. Placeholders with no matching
// argument, and malformed braces, are kept as written. Without a code an int prints plainly, a
// float as its shortest text, a bool as "True"/"False"; codes apply to numbers only.
std::string FormatArgs(std::string_view f, const std::vector<FormatArg>& args);

template <class... A>
std::string format(std::string_view f, const A&... args) {
  return FormatArgs(f, std::vector<FormatArg>{FormatArg(args)...});
}

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int RoundHalfEven(double v);
// One value under one numeric code ("" is the plain text):
//   "F<n>" n fixed decimals, "N<n>" the same with ',' thousands groups (n defaults to 2),
//   "D<n>" integers only, zero padded to n digits;
//   digit patterns of '0' (always shown), '#' (shown when significant), '.' and ','
//   ("00" pads to two digits, "0.0#", "#,##0").
// Rounding is half away from zero on the value's shortest decimal text (so 2.675 -> "2.68"
// under "F2", 0.5 -> "1" under "00"); a result that shows only zeros carries no minus sign.
// An unknown code gives the plain text.
std::string FormatNumber(double v, std::string_view code);
std::string FormatNumber(float v, std::string_view code);
std::string FormatNumber(int64_t v, std::string_view code);
template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                        !std::is_same_v<T, int64_t>, int> = 0>
std::string FormatNumber(T v, std::string_view code) {
  return FormatNumber(static_cast<int64_t>(v), code);
}
// Shortest text that reads back as the same float / double ("0.1", not "0.100000001"). Plain
// digits while the decimal exponent is from -5 to 14 ("123456789012345", "0.0001"), otherwise
// one digit before the point and an exponent of at least two digits ("1E+15", "1.5E-06").
// "NaN", "Infinity", "-Infinity"; negative zero is "-0".
std::string FloatToText(float v);
std::string DoubleToText(double v);
// "True" / "False".
std::string BoolToText(bool v);

}  // namespace engine
