#pragma once
// The world state as readable JSON, members under their own names and in declaration order
// (for the save dump command and for tests that compare whole worlds).
#include <nlohmann/json.hpp>

#include "colony/state/SaveData.h"

namespace Quarrow {

nlohmann::ordered_json SaveDataToJson(const SaveData& data);

// "Health", "Energy", ...; a number without a name as its decimal text.
std::string AttributeTypeName(AttributeType type);

}  // namespace Quarrow
