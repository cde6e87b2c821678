/*
 * Parses JSON only after a flat scan has found its nesting within the limit. The scan keeps a
 * counter instead of recursing, so deep input costs it no stack. Both failures, too deep or not
 * JSON, come back as an error text, which the second overload logs.
 */
#include "engine/core/JsonLimits.h"

#include "engine/core/Log.h"

namespace engine {

std::optional<JsonTextPosition> FindJsonNestedTooDeep(std::string_view text, int max_depth) {
  int depth = 0;
  bool in_string = false;
  size_t line = 1, line_start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      line_start = i + 1;
    }
    if (in_string) {
      if (c == '\\')
        ++i;  // the escaped character cannot end the string
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max_depth) return JsonTextPosition{i, line, i - line_start + 1};
    } else if ((c == ']' || c == '}') && depth > 0) {
      // An unmatched closer must not take the count below zero, or a leading "]]" would buy two
      // extra levels.
      --depth;
    }
  }
  return std::nullopt;
}

std::string DescribeJsonTooDeep(const JsonTextPosition& at, int max_depth) {
  return "JSON nested deeper than " + std::to_string(max_depth) + " levels at line " + std::to_string(at.line) +
         ", column " + std::to_string(at.column);
}

bool ParseJsonLimited(std::string_view text, nlohmann::ordered_json& out, std::string& error) {
  if (std::optional<JsonTextPosition> deep = FindJsonNestedTooDeep(text)) {
    error = DescribeJsonTooDeep(*deep);
    return false;
  }
  try {
    out = nlohmann::ordered_json::parse(text);
    return true;
  } catch (const std::exception& e) {
    error = std::string("not valid JSON: ") + e.what();
    return false;
  }
}

nlohmann::ordered_json ParseJsonLimited(std::string_view text, const std::string& source) {
  nlohmann::ordered_json out;
  std::string error;
  if (ParseJsonLimited(text, out, error)) return out;
  Log::Error(source + ": " + error);
  // A document holding just null parses to a null value, so failure needs a value of its own.
  return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
}

}  // namespace engine
