/*
 * Checks how the engine turns numbers, text and bools into strings, by comparing calls with exact
 * expected text. FormatArgs and format fill numbered placeholders, FormatNumber applies one code
 * to one number, and the ToText functions give the plain form that a placeholder without a code
 * also shows. Two rounding rules live side by side: format codes send halves away from zero, while
 * RoundHalfEven sends them to the even neighbour. The tables probe the edges by hand, and a last
 * test reads random bit patterns back from their text. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Format.h"
#include "engine/platform/Random.h"

using namespace engine;

// Malformed or unmatched placeholders are not errors: they come out as written, so a mistake in a
// format string shows up in the text. Placeholders do not nest either: in "{0:{1}}" the outer part
// stays as text and only {1} is replaced, which gives "{0:2}".
TEST(Format, PlaceholdersCodesAndBraces) {
  struct Case {
    std::string f;
    // May hold fewer values than the format asks for, or more; surplus values are ignored.
    std::vector<FormatArg> args;
    std::string expected;
  };
  // Rounding works on the shortest decimal text, not on the binary value. The double 2.675 is
  // stored slightly below that, yet F2 gives 2.68 because the text "2.675" ends in a half. A
  // negative number that rounds to zero loses its sign: -0.001 gives "0.00", while -0.005 gives
  // "-0.01". Width counts characters and not UTF-8 bytes: "çé" is two characters in four bytes, so
  // a width of 3 adds one space. A negative width pads on the right, and text longer than the
  // width is not cut.
  const Case cases[] = {
      // Placeholders.
      {"{0} of {1}", {3, "ten"}, "3 of ten"},
      {"{1}{0}{1}", {"a", "b"}, "bab"},
      {"Oxygen: {0}/{1}", {12, 45}, "Oxygen: 12/45"},
      {"no placeholders", {1}, "no placeholders"},
      {"{0}", {std::string("")}, ""},
      // Missing arguments stay as written.
      {"{0} and {1}", {"x"}, "x and {1}"},
      {"{2:00}", {}, "{2:00}"},
      {"{99999999999}", {1}, "{99999999999}"},
      // Braces.
      {"{{0}}", {5}, "{0}"},
      {"{{{0}}}", {5}, "{5}"},
      {"{", {}, "{"},
      {"}", {}, "}"},
      {"a{}b", {1}, "a{}b"},
      {"{x}", {1}, "{x}"},
      {"{0", {1}, "{0"},
      {"{0:F2", {1}, "{0:F2"},
      {"{-1}", {1}, "{-1}"},
      {"{ 0}", {1}, "{ 0}"},
      {"{0 }", {1}, "{0 }"},
      {"{0}{", {1}, "1{"},
      {"}{0}", {1}, "}1"},
      {"{0:{1}}", {1, 2}, "{0:2}"},
      // Plain values.
      {"{0}", {-7}, "-7"},
      {"{0}", {int64_t{INT64_MIN}}, "-9223372036854775808"},
      {"{0}", {uint8_t{200}}, "200"},
      {"{0}", {'a'}, "a"},
      {"{0}", {0.1f}, "0.1"},
      {"{0}", {0.1}, "0.1"},
      {"{0}", {1.0f / 3.0f}, "0.33333334"},
      {"{0}", {1.0 / 3.0}, "0.3333333333333333"},
      {"{0}", {100.0f}, "100"},
      {"{0}", {1e20}, "1E+20"},
      {"{0} {1}", {true, false}, "True False"},
      // "00" and other digit patterns: padding, rounding half away from zero.
      {"{0:00}:{1:00}", {5, 7}, "05:07"},
      {"{0:00}:{1:00}", {59, 47}, "59:47"},
      {"{0:00}", {123}, "123"},
      {"{0:00}", {0}, "00"},
      {"{0:00}", {-5}, "-05"},
      {"{0:00}", {5.5}, "06"},
      {"{0:00}", {4.5}, "05"},
      {"{0:00}", {2.4f}, "02"},
      {"{0:00}", {-0.4}, "00"},
      {"{0:000}", {7}, "007"},
      {"{0:0.0#}", {2.5}, "2.5"},
      {"{0:0.0#}", {2.456}, "2.46"},
      {"{0:0.0#}", {2}, "2.0"},
      {"{0:#,##0}", {1234567}, "1,234,567"},
      // F: fixed decimals, halves away from zero on the shortest decimal text.
      {"{0:F2}", {3.14159}, "3.14"},
      {"{0:F2}", {2.675}, "2.68"},
      {"{0:F2}", {1.005f}, "1.01"},
      {"{0:F2}", {0.125}, "0.13"},
      {"{0:F2}", {-0.125}, "-0.13"},
      {"{0:F2}", {-0.005}, "-0.01"},
      {"{0:F2}", {-0.001}, "0.00"},
      {"{0:F2}", {999.995}, "1000.00"},
      {"{0:F2}", {5}, "5.00"},
      {"{0:F2}", {0.0f}, "0.00"},
      {"{0:F2}", {1e20}, "100000000000000000000.00"},
      {"{0:F2}", {1.5e-7}, "0.00"},
      {"{0:f2}", {1.5}, "1.50"},
      {"{0:F}", {1.5}, "1.50"},
      {"{0:F0}", {2.5}, "3"},
      {"{0:F0}", {-2.5}, "-3"},
      {"{0:F1}", {0.05}, "0.1"},
      // N: thousands groups.
      {"{0:N0}", {1234567}, "1,234,567"},
      {"{0:N0}", {-1234567}, "-1,234,567"},
      {"{0:N0}", {999}, "999"},
      {"{0:N0}", {1000}, "1,000"},
      {"{0:N0}", {0}, "0"},
      {"{0:N0}", {1234.5}, "1,235"},
      {"{0:N0}", {999999.5}, "1,000,000"},
      {"{0:N0}", {int64_t{INT64_MIN}}, "-9,223,372,036,854,775,808"},
      {"{0:N2}", {1234.5678}, "1,234.57"},
      {"{0:N}", {1234}, "1,234.00"},
      // D pads integers only.
      {"{0:D3}", {7}, "007"},
      {"{0:D3}", {-7}, "-007"},
      {"{0:D3}", {7.5}, "7.5"},
      // Codes do not apply to text or bools, unknown codes give the plain text.
      {"{0:00}", {"abc"}, "abc"},
      {"{0:F2}", {true}, "True"},
      {"{0:X}", {10}, "10"},
      {"{0:F2x}", {1.5}, "1.5"},
      {"{0:}", {1.5}, "1.5"},
      {"{0:F2}", {std::numeric_limits<double>::quiet_NaN()}, "NaN"},
      // Width.
      {"[{0,5}]", {42}, "[   42]"},
      {"[{0,-5}]", {42}, "[42   ]"},
      {"[{0,6:F1}]", {3.14159}, "[   3.1]"},
      {"[{0,3}]", {"çé"}, "[ çé]"},
      {"[{0,2}]", {12345}, "[12345]"},
      {"[{0,}]", {1}, "[{0,}]"},
  };
  // EXPECT rather than ASSERT lets the rest of the table run after a mismatch, and the format
  // string in the message tells which row failed.
  for (const Case& c : cases) EXPECT_EQ(FormatArgs(c.f, c.args), c.expected) << "format \"" << c.f << "\"";
}

// Arguments of mixed types go straight into the call here, without a list built by the caller.
TEST(Format, VariadicFormTakesEveryArgumentKind) {
  const std::string name = "Wood";
  EXPECT_EQ(format("Added {0} {1} to global inventory", 3, name), "Added 3 Wood to global inventory");
  EXPECT_EQ(format("{0}|{1}|{2}|{3}|{4}", 1u, 2.5f, 0.25, std::string_view("v"), false), "1|2.5|0.25|v|False");
  // The rounding happens before formatting: 50.5 goes to the even 50, where the F0 code would have
  // made it 51.
  EXPECT_EQ(format("Loading... {0}%", RoundHalfEven(50.5)), "Loading... 50%");
  // A plain negative zero keeps its sign, unlike a value that a code such as F2 rounds to zero.
  EXPECT_EQ(format("[{0}, {1}, {2}]", 1.5f, -0.0f, 0.1f), "[1.5, -0, 0.1]");
}

// The code is passed bare, without braces or an index, and means the same as after the colon in a
// placeholder.
TEST(Format, FormatNumberTakesAnyIntegerType) {
  EXPECT_EQ(FormatNumber(5, "00"), "05");
  // The sign does not count towards the digits: three zeros ask for three digits, and the minus
  // comes in front of them.
  EXPECT_EQ(FormatNumber(short{-3}, "000"), "-003");
  EXPECT_EQ(FormatNumber(1234567LL, "N0"), "1,234,567");
  EXPECT_EQ(FormatNumber(int64_t{42}, ""), "42");
  EXPECT_EQ(FormatNumber(0.1f, ""), "0.1");
  EXPECT_EQ(FormatNumber(0.1, "F3"), "0.100");
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double v;
    int expected;
  };
  // The value just below 0.5 catches the shortcut of adding 0.5 and rounding down: that sum rounds
  // to 1.0 in double arithmetic and would give 1 instead of 0. Values beyond the range of int stop
  // at INT_MAX or INT_MIN, and NaN gives 0, so the result is defined for these inputs as well.
  const Case cases[] = {
      {0.0, 0},     {0.5, 0},         {1.5, 2},        {2.5, 2},         {3.5, 4},           {-0.5, 0},
      {-1.5, -2},   {-2.5, -2},       {-3.5, -4},      {50.5, 50},       {51.5, 52},         {2.4999999, 2},
      {2.5000001, 3}, {-2.5000001, -3}, {0.49999999999999994, 0}, {1e9 + 0.5, 1000000000}, {7.0, 7},
      {2147483646.5, 2147483646},     {1e12, INT_MAX}, {-1e12, INT_MIN},
      {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), INT_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.v), c.expected) << c.v;
}

TEST(ShortestText, FloatsUseFloatPrecision) {
  struct Case {
    // Kept as float: widened to double, 0.1f would need many more digits to be told from its
    // neighbours.
    float v;
    const char* expected;
  };
  // The text has just enough digits to single out the float, so 1/3 needs eight. Plain notation
  // covers 0.00001 up to 1E+14; from 1E+15 up, and for values such as 1.5E-06, the exponent form
  // takes over, with a sign and at least two exponent digits.
  const Case cases[] = {
      {0.1f, "0.1"},
      {0.3f, "0.3"},
      {1.0f / 3.0f, "0.33333334"},
      {100.0f, "100"},
      {-1.5f, "-1.5"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {123456.789f, "123456.79"},
      {16777216.0f, "16777216"},
      {1e14f, "100000000000000"},
      {1e15f, "1E+15"},
      {1e-5f, "0.00001"},
      {1.5e-6f, "1.5E-06"},
      {std::numeric_limits<float>::max(), "3.4028235E+38"},
      {std::numeric_limits<float>::min(), "1.1754944E-38"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToText(c.v), c.expected);
}

TEST(ShortestText, DoublesUseDoublePrecision) {
  struct Case {
    double v;
    const char* expected;
  };
  // Widening 0.1f keeps the float's exact value, which is not the double nearest to 0.1, so the
  // longer text is right here. The switch to an exponent comes at 1E+15, as for floats.
  const Case cases[] = {
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {static_cast<double>(0.1f), "0.10000000149011612"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E+15"},
      {1.25e100, "1.25E+100"},
      {5e-324, "5E-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
      {-2.0, "-2"},
  };
  for (const Case& c : cases) EXPECT_EQ(DoubleToText(c.v), c.expected);
  EXPECT_EQ(BoolToText(true), "True");
  EXPECT_EQ(BoolToText(false), "False");
}

// Random bits, rather than random numbers in a range, spread the samples over very small and very
// large exponents and both signs.
TEST(ShortestText, ReadsBackAsTheSameValue) {
  RandomGenerator g(4242);
  for (int i = 0; i < 20000; ++i) {
    uint32_t fbits = g.NextU32();
    float f;
    // Copying the bytes reinterprets the bits without the undefined behaviour of reading them
    // through a pointer of another type.
    std::memcpy(&f, &fbits, sizeof f);
    // Infinities and NaN are skipped: many NaN bit patterns share one text, so their bits could
    // not come back.
    if (std::isfinite(f)) {
      const std::string text = FloatToText(f);
      // Parsed straight to float. Going through double and narrowing would round twice and could
      // land on a neighbour.
      const float back = std::strtof(text.c_str(), nullptr);
      // Bytes are compared instead of values because 0 == -0 holds, which would hide a lost sign.
      ASSERT_EQ(std::memcmp(&back, &f, sizeof f), 0) << text;
    }
    // Two 32-bit draws fill the upper and lower halves of the double.
    uint64_t dbits = (static_cast<uint64_t>(g.NextU32()) << 32) | g.NextU32();
    double d;
    std::memcpy(&d, &dbits, sizeof d);
    if (std::isfinite(d)) {
      const std::string text = DoubleToText(d);
      const double back = std::strtod(text.c_str(), nullptr);
      ASSERT_EQ(std::memcmp(&back, &d, sizeof d), 0) << text;
    }
  }
}
