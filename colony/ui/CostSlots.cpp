/*
 * Fills a row of slots in one pass: every slot is hidden first, then a shared cursor hands the
 * next live slot to the items, the fillers and the requirements in turn.
 */
#include "colony/ui/CostSlots.h"

#include "colony/content/ColonyQueries.h"
#include "colony/content/CostPlan.h"
#include "colony/content/CraftCostData.h"
#include "colony/content/GroupData.h"
#include "colony/content/ItemData.h"
#include "colony/ui/BuildRefusal.h"

namespace Quarrow {

void ShowCostSlots(const std::vector<engine::Ref<CraftSlot>>& slots, const CraftData& craft, bool with_requirements) {
  for (const engine::Ref<CraftSlot>& slot : slots)
    if (CraftSlot* s = slot.get()) s->Hide();
  const CraftCostData cost = craft.GetCraftCost();
  // The plan the payment follows, so a slot is red exactly when the build would be refused for it.
  const CostPlan plan = ColonyQueries::PlanCost(cost, 1);
  // An index past the end of the plan's list counts as not met, so the slot turns red instead of
  // reading out of bounds.
  auto met = [](const std::vector<int64_t>& missing, size_t i) { return i < missing.size() && missing[i] == 0; };
  size_t next = 0;
  // Null references are skipped: with slots {null, A, B} the first entry lands in A.
  auto next_slot = [&]() -> CraftSlot* {
    while (next < slots.size()) {
      if (CraftSlot* s = slots[next++].get()) return s;
    }
    return nullptr;
  };
  // Must advance in step with the cost loop, since the plan's missing amounts are matched by
  // position; it restarts at 0 for the fillers' own list.
  size_t entry = 0;
  for (const auto& [item, quantity] : cost.items) {
    CraftSlot* slot = next_slot();
    if (!slot) return;
    slot->SetSlot(std::static_pointer_cast<CraftData>(item), quantity);
    slot->SetQuantityValid(met(plan.items_missing, entry++));
  }
  entry = 0;
  for (const auto& [group, quantity] : cost.fillers) {
    CraftSlot* slot = next_slot();
    if (!slot) return;
    slot->SetSlot(group, quantity);
    slot->SetQuantityValid(met(plan.fillers_missing, entry++));
  }
  if (!with_requirements) return;
  for (const auto& [required, count] : cost.requirements) {
    CraftSlot* slot = next_slot();
    if (!slot) return;
    slot->SetSlot(required, 0);
    slot->SetValid(IsRequirementMet(*required, count));
  }
}

}  // namespace Quarrow
