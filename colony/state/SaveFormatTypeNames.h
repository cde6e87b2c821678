#pragma once
// The type names of a save file's classes, compared without their libraries.
#include <string>
#include <string_view>

namespace Quarrow::SaveFormat {

// "Dictionary`2[[System.String, mscorlib, ...],[...]]" -> "Dictionary`2[[System.String],[...]]":
// the type name without library names, so that names from another build or run time compare
// equal. Returns the text unchanged when it cannot be parsed.
std::string NormalizeTypeName(std::string_view name);

}  // namespace Quarrow::SaveFormat
