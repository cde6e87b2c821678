/*
 * Reads the whole file, then parses it under the nesting limit; a failure of either step returns
 * nullopt with the reason in `error`, which success leaves untouched.
 */
#include "engine/platform/JsonFile.h"

#include "engine/core/JsonLimits.h"

namespace engine {

std::optional<nlohmann::ordered_json> ReadJsonFile(const std::string& path, std::string& error,
                                                   const std::string& shown_as, size_t max_bytes) {
  std::optional<std::string> text = ReadFile(path, max_bytes);
  if (!text) {
    // Passed on unchanged: `shown_as` replaces the path in parse failures only.
    error = LastFileError();
    return std::nullopt;
  }
  nlohmann::ordered_json json;
  std::string why;
  if (!ParseJsonLimited(*text, json, why)) {
    error = (shown_as.empty() ? path : shown_as) + ": " + why;
    return std::nullopt;
  }
  return json;
}

}  // namespace engine
