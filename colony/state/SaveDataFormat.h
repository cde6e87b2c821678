#pragma once
// The world state as a binary object-graph stream: which classes, members and member types a
// save file holds, and the mapping of a SaveData to that graph and back.
//
// The game's record classes are written under the library kGameLibrary; dictionaries, lists,
// key/value pairs and key comparers as the system's generic classes, with their type arguments
// written out in full. Writing goes straight from the records to bytes, reading walks the parsed
// stream straight into records. Reading matches members by name, ignores members it does not
// know, leaves missing ones at their defaults (FixData completes the record afterwards), ignores
// a dictionary's comparer whatever its kind, and refuses classes that are not part of the world
// state.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "colony/state/SaveData.h"
#include "colony/state/SaveSystem.h"

namespace Quarrow::SaveFormat {

inline constexpr const char* kGameLibrary = "Quarrow, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr const char* kSystemLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// The most a world state may take once read (its texts as often as they are used, its records and
// entries), whatever the file: four times the largest save file. A small file that refers to one
// long string or one large collection from many places is refused instead of filling memory.
inline constexpr size_t kMaxDecodedSize = 4 * SaveSystem::kMaxFileSize;

// Throws Nrbf::Error when the record cannot be written.
std::string Encode(const SaveData& data);

// The record of a stream, or nullptr with `error` set to the reason. Never throws.
std::shared_ptr<SaveData> Decode(std::string_view bytes, std::string& error);

// Whether a class name (full, with generic arguments) belongs to the world state's classes.
bool IsKnownClass(std::string_view class_name);

// "Dictionary`2[[System.String, mscorlib, ...],[...]]" -> "Dictionary`2[[System.String],[...]]":
// the type name without library names, so that names from another build or run time compare
// equal. Returns the text unchanged when it cannot be parsed.
std::string NormalizeTypeName(std::string_view name);

}  // namespace Quarrow::SaveFormat
