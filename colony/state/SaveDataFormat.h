#pragma once
// The world state as a binary object-graph stream: which classes, members and member types a
// save file holds, and the mapping of a SaveData to that graph and back.
//
// The game's record classes are written under the library kGameLibrary; dictionaries, lists,
// key/value pairs and key comparers as the system's generic classes, with their type arguments
// written out in full. Writing goes straight from the records to bytes (SaveFormatEncoder.h),
// reading walks the parsed stream straight into records (SaveFormatDecoder.h); both compare class
// names without their libraries (SaveFormatTypeNames.h).
#include "colony/state/SaveFormatDecoder.h"
#include "colony/state/SaveFormatEncoder.h"
#include "colony/state/SaveFormatTypeNames.h"

namespace Quarrow::SaveFormat {

inline constexpr const char* kGameLibrary = "Quarrow, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr const char* kSystemLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

}  // namespace Quarrow::SaveFormat
