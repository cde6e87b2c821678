#include "colony/ui/CostSlots.h"

#include "colony/content/CraftCostData.h"
#include "colony/content/GroupData.h"
#include "colony/content/ItemData.h"
#include "colony/ui/BuildRefusal.h"
#include "colony/world/Inventory.h"

namespace Quarrow {

void ShowCostSlots(const std::vector<engine::Ref<CraftSlot>>& slots, const CraftData& craft, bool with_requirements) {
  for (const engine::Ref<CraftSlot>& slot : slots)
    if (CraftSlot* s = slot.get()) s->Hide();
  const CraftCostData cost = craft.GetCraftCost();
  const Inventory* global = Inventory::GetGlobal();
  size_t next = 0;
  auto next_slot = [&]() -> CraftSlot* {
    while (next < slots.size()) {
      if (CraftSlot* s = slots[next++].get()) return s;
    }
    return nullptr;
  };
  for (const auto& [item, quantity] : cost.items) {
    CraftSlot* slot = next_slot();
    if (!slot) return;
    slot->SetSlot(std::static_pointer_cast<CraftData>(item), quantity);
    slot->SetQuantityValid(global && global->HasItem(item.get(), quantity));
  }
  for (const auto& [group, quantity] : cost.fillers) {
    CraftSlot* slot = next_slot();
    if (!slot) return;
    slot->SetSlot(group, quantity);
    slot->SetQuantityValid(global && global->HasItemGroup(group.get(), quantity));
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
