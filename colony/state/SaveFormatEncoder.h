#pragma once
// Writes a world state as a save file's stream, straight from the records to bytes.
#include <string>

#include "colony/state/SaveData.h"

namespace Quarrow::SaveFormat {

// Throws Nrbf::Error when the record cannot be written.
std::string Encode(const SaveData& data);

}  // namespace Quarrow::SaveFormat
