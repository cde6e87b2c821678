#pragma once
// A JSON file read from outside: through ReadFile (regular files only, a size limit) and parsed
// with the nesting limit (engine/core/JsonLimits.h). Nothing else reads a JSON file.
#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"

namespace engine {

// The document, or nullopt with `error` saying why: ReadFile's reason ("cannot read F: a FIFO, not
// a regular file"), or the file's name (`shown_as`, else `path`) and the parser's reason
// ("scenes/A.json: JSON nested deeper than 256 levels at line 1, column 257"). Logs only what
// ReadFile logs.
std::optional<nlohmann::ordered_json> ReadJsonFile(const std::string& path, std::string& error,
                                                   const std::string& shown_as = "",
                                                   size_t max_bytes = kMaxReadBytes);

}  // namespace engine
