#pragma once
// Reads a save file's stream into a world state, walking the parsed stream straight into
// records. Members are matched by name: unknown ones are ignored, missing ones keep their
// defaults (FixData completes the record afterwards). A dictionary's comparer is ignored whatever
// its kind; classes that are not part of the world state are refused.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "colony/state/SaveData.h"
#include "colony/state/SaveSystem.h"

namespace Quarrow::SaveFormat {

// The most a world state may take once read (its texts as often as they are used, its records and
// entries), whatever the file: four times the largest save file. A small file that refers to one
// long string or one large collection from many places is refused instead of filling memory.
inline constexpr size_t kMaxDecodedSize = 4 * SaveSystem::kMaxFileSize;

// The record of a stream, or nullptr with `error` set to the reason. Never throws.
std::shared_ptr<SaveData> Decode(std::string_view bytes, std::string& error);

// Whether a class name (full, with generic arguments) belongs to the world state's classes.
bool IsKnownClass(std::string_view class_name);

}  // namespace Quarrow::SaveFormat
