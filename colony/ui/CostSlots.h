#pragma once
// The cost of a craft laid out on a row of craft slots: its items, then its item groups, each with
// its quantity (white when the colony's payment plan covers that entry, each unit of the global
// stock counted once, red when not), then, when asked,
// each required definition with no quantity, at half alpha while it is not met. Entries past the
// last slot are dropped; slots left over are hidden.
#include <vector>

#include "colony/content/CraftData.h"
#include "colony/ui/CraftSlot.h"
#include "engine/core/Ref.h"

namespace Quarrow {

void ShowCostSlots(const std::vector<engine::Ref<CraftSlot>>& slots, const CraftData& craft, bool with_requirements);

}  // namespace Quarrow
