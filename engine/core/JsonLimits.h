#pragma once
// JSON read from files (content, preferences, input scripts) may be anything. A document nested
// deeper than a fixed limit is refused before it is parsed: every later walk over it (copying,
// writing it back, reading fields) recurses once per level and would run out of stack.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Far beyond anything authored or written by the game; small enough for every recursive walk.
inline constexpr int kMaxJsonDepth = 256;

struct JsonTextPosition {
  size_t offset = 0;  // bytes from the start
  size_t line = 1;
  size_t column = 1;  // bytes from the start of the line, from 1
};

// Where `text` first opens array or object number `max_depth` + 1 inside another, brackets in
// strings not counted; nullopt when it never does. Does not check that the text is JSON.
std::optional<JsonTextPosition> FindJsonNestedTooDeep(std::string_view text, int max_depth = kMaxJsonDepth);
// "JSON nested deeper than 256 levels at line 1, column 257"
std::string DescribeJsonTooDeep(const JsonTextPosition& at, int max_depth = kMaxJsonDepth);

// Parses `text` with the nesting limit. Never throws: on failure `error` says why and where
// (the depth message above, or "not valid JSON: " and the parser's message with its line and
// column) and false is returned.
bool ParseJsonLimited(std::string_view text, nlohmann::ordered_json& out, std::string& error);
// The same for callers that only need the value: on failure logs "`source`: `error`" and returns
// a discarded value (is_discarded()).
nlohmann::ordered_json ParseJsonLimited(std::string_view text, const std::string& source);

}  // namespace engine
