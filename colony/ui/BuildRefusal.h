#pragma once
// Why a building or an upgrade cannot be started now, in the player's words, one reason a line:
// each requirement not met ("Needs Storage"), the kind's build limit, no free slot of the kind
// (asked only for a new building), then the cost not held. Empty when nothing stands in the way.
#include <string>

namespace Quarrow {

class ConstructionData;
class CraftData;

std::string BuildRefusal(const ConstructionData& kind, bool needs_slot);
// One requirement of a craft: `count` completed buildings of a kind, or a completed technology.
bool IsRequirementMet(const CraftData& required, int count);

}  // namespace Quarrow
