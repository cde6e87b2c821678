// The nesting limit of JSON read from files, and the loaders that apply it.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/Commands.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "platform_test_support.h"

using namespace engine;

namespace {

TEST(JsonLimits, FindsTheFirstBracketBeyondTheLimitOutsideStrings) {
  const struct {
    std::string text;
    int limit;
    std::optional<size_t> offset, line, column;
  } cases[] = {
      {"[[[]]]", 3, {}, {}, {}},
      {"[[[[]]]]", 3, 3, 1, 4},
      {"{\"a\": {\"b\": [1]}}", 2, 12, 1, 13},
      {"[\n [\n  [\n   [", 3, 12, 4, 4},
      {"[[], [], [], []]", 2, {}, {}, {}},          // depth goes down again
      {"[\"[[[[\", \"{{{{\"]", 2, {}, {}, {}},       // brackets in strings
      {"[\"a \\\" [[[[\", 1]", 2, {}, {}, {}},      // an escaped quote does not end the string
      {"[\"\\\\\", [[1]]]", 2, 8, 1, 9},          // an escaped backslash does
      {"]]]][[", 2, {}, {}, {}},                   // closing more than was opened is not deep
      {"", 0, {}, {}, {}},
  };
  for (const auto& c : cases) {
    std::optional<JsonTextPosition> at = FindJsonNestedTooDeep(c.text, c.limit);
    // This has to be an ASSERT: the checks below dereference the expected offset, line and column,
    // which are set only in the cases that expect a position.
    ASSERT_EQ(at.has_value(), c.offset.has_value()) << c.text;
    if (!at) continue;
    EXPECT_EQ(at->offset, *c.offset) << c.text;
    EXPECT_EQ(at->line, *c.line) << c.text;
    EXPECT_EQ(at->column, *c.column) << c.text;
  }
  EXPECT_EQ(DescribeJsonTooDeep({3, 2, 7}, 3), "JSON nested deeper than 3 levels at line 2, column 7");
}

TEST(JsonLimits, ParsingRefusesDeepDocumentsAndReportsSyntaxErrorsWithoutThrowing) {
  nlohmann::ordered_json out;
  std::string error;
  // A depth of exactly kMaxJsonDepth still passes. One level more is refused at the first excess
  // bracket, here the 257th character.
  EXPECT_TRUE(ParseJsonLimited(std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']'), out, error));
  EXPECT_FALSE(ParseJsonLimited(std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']'), out, error));
  EXPECT_EQ(error, "JSON nested deeper than 256 levels at line 1, column 257");
  // The text is six characters long, so column 7 is just past its end, where the value is missing.
  EXPECT_FALSE(ParseJsonLimited("{\"a\": ", out, error));
  EXPECT_EQ(error.rfind("not valid JSON: ", 0), 0u) << error;
  EXPECT_NE(error.find("line 1, column 7"), std::string::npos) << error;

  LogCapture log;
  // Given a source name instead of an error string, the parser signals failure by a discarded
  // value and logs the message with that name in front.
  EXPECT_TRUE(ParseJsonLimited(std::string(300000, '{'), "somewhere.json").is_discarded());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "somewhere.json: JSON nested deeper than 256 levels at line 1, column 257"));
  EXPECT_EQ(ParseJsonLimited("{\"a\": [1]}", "fine.json")["a"][0], 1);
}

TEST(JsonLimits, AnInputScriptNestedTooDeepFailsTheRunBeforeAnyFrame) {
  test_support::TempFolder tmp;
  const std::string path = tmp / "script.json";
  // The prefix is 14 characters long and opens two levels, so bracket 257 is the 255th of the run,
  // at column 14 + 255 = 269. The temporary stream closes at the end of this statement, so the
  // text is written out before the hook reads it.
  std::ofstream(path) << "{ \"events\": [ " << std::string(100000, '[');
  const RunHook* input = nullptr;
  for (const RunHook& h : RunHooks())
    if (h.option == "--input") input = &h;
  ASSERT_TRUE(input);
  RunOptions options;
  options.extra["--input"] = path;
  World world;
  LogCapture log;
  EXPECT_EQ(input->before_run(world, options), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Input script \"" + path + "\": JSON nested deeper than 256 levels at line 1, column 269"));
}

}  // namespace
