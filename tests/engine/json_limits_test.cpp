// The nesting limit of JSON read from files, and the loaders that apply it.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "engine/app/Commands.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/JsonFile.h"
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
    // Stops the test on a mismatch, so the dereferences below never touch an empty optional.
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
  // The limit is inclusive: 256 open brackets parse, and the 257th is the one reported.
  EXPECT_TRUE(ParseJsonLimited(std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']'), out, error));
  EXPECT_FALSE(ParseJsonLimited(std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']'), out, error));
  EXPECT_EQ(error, "JSON nested deeper than 256 levels at line 1, column 257");
  // The text is six characters long, so the input ends at column 7. Only the prefix and the
  // position are compared, because the words between them come from the JSON library.
  EXPECT_FALSE(ParseJsonLimited("{\"a\": ", out, error));
  EXPECT_EQ(error.rfind("not valid JSON: ", 0), 0u) << error;
  EXPECT_NE(error.find("line 1, column 7"), std::string::npos) << error;

  LogCapture log;
  // This overload returns the document and reports failure by logging under the given name and
  // returning a discarded value. A second brace straight after the first is already a syntax
  // error, so the depth message at column 257 shows that nesting is checked before parsing.
  EXPECT_TRUE(ParseJsonLimited(std::string(300000, '{'), "somewhere.json").is_discarded());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "somewhere.json: JSON nested deeper than 256 levels at line 1, column 257"));
  EXPECT_EQ(ParseJsonLimited("{\"a\": [1]}", "fine.json")["a"][0], 1);
}

TEST(JsonLimits, AJsonFileIsReadThroughTheReaderAndParsedWithTheLimit) {
  test_support::TempFolder tmp;
  const std::string good = tmp / "good.json", deep = tmp / "deep.json", broken = tmp / "broken.json";
  // Each temporary stream closes at the end of its statement, so the text is on disk before it is
  // read.
  std::ofstream(good) << "{\"a\": [1, 2]}";
  std::ofstream(deep) << std::string(30000, '[') << std::string(30000, ']');
  std::ofstream(broken) << "{\"a\": ";
  std::string error;
  std::optional<nlohmann::ordered_json> json = ReadJsonFile(good, error);
  ASSERT_TRUE(json) << error;
  EXPECT_EQ((*json)["a"][1], 2);
  const struct {
    // An empty shown_as puts the path itself in the message. The expected error is only a prefix,
    // since parser wording may follow it.
    std::string path, shown_as, error;
  } cases[] = {
      {deep, "", deep + ": JSON nested deeper than 256 levels at line 1, column 257"},
      {deep, "levels/deep.json", "levels/deep.json: JSON nested deeper than 256 levels at line 1, column 257"},
      {broken, "b.json", "b.json: not valid JSON: "},
      {tmp / "missing.json", "", "cannot open " + tmp / "missing.json" + ": No such file or directory"},
      {tmp.path(), "", "cannot read " + tmp.path() + ": a folder, not a regular file"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(ReadJsonFile(c.path, error, c.shown_as)) << c.path;
    EXPECT_EQ(error.substr(0, c.error.size()), c.error);
  }
  // The last argument caps the size in bytes: the 13-byte file that parsed above is refused at 5.
  EXPECT_FALSE(ReadJsonFile(good, error, "", 5));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

// An input script is read like every other file: a device, a FIFO or a folder is refused
// unopened, and so is a file larger than any script, before a byte of it is read.
TEST(JsonLimits, AnInputScriptThatIsNoRegularFileOrTooLargeFailsTheRunUnread) {
  test_support::TempFolder tmp;
  const std::string huge = tmp / "huge.json";
  std::ofstream(huge) << "{}";
  // Without the extension this would be an ordinary two-byte script, and the size case would test
  // nothing.
  ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(kMaxReadBytes) + 1), 0);  // sparse
  const RunHook* input = nullptr;
  // Iterates by reference because the pointer is used after the loop; the address of a copy would
  // dangle.
  for (const RunHook& h : RunHooks())
    if (h.option == "--input") input = &h;
  ASSERT_TRUE(input);
  const struct {
    std::string path, reason;
  } cases[] = {
      {huge, "too large"},
      {tmp.path(), "a folder, not a regular file"},
      {"/dev/zero", "a device, not a regular file"},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.extra["--input"] = c.path;
    World world;
    // A fresh log for each case keeps an earlier refusal from satisfying the checks.
    LogCapture log;
    EXPECT_EQ(input->before_run(world, options), 2) << c.path;
    // Stops at the first that is read: reading /dev/zero would only end when memory does.
    ASSERT_TRUE(log.Contains(LogLevel::Error, "Input script \"" + c.path + "\" cannot be read (")) << c.path;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << c.path;
  }
}

TEST(JsonLimits, AnInputScriptNestedTooDeepFailsTheRunBeforeAnyFrame) {
  test_support::TempFolder tmp;
  const std::string path = tmp / "script.json";
  // The prefix is 14 characters and opens two levels, so 254 more brackets reach 256 and the next
  // is at column 14 + 255 = 269. Nothing is closed, yet the depth is what gets reported.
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
