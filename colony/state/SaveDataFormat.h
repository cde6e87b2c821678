#pragma once
// The world state as a binary object-graph stream: which classes, members and member types a
// save file holds, and the mapping of a SaveData to that graph and back.
//
// The game's record classes are written under the library kGameLibrary; dictionaries, lists,
// key/value pairs and key comparers as the system's generic classes, with their type arguments
// written out in full. Reading matches members by name, ignores members it does not know, leaves
// missing ones at their defaults (FixData completes the record afterwards), and refuses classes
// that are not part of the world state.
#include <memory>
#include <string>
#include <string_view>

#include "colony/state/SaveData.h"

namespace Quarrow::SaveFormat {

inline constexpr const char* kGameLibrary = "Quarrow, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr const char* kSystemLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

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
