/*
 * Lists what a building can become and hands the clicked kind to the information panel.
 * ShowBuilding stores the building, which Refresh then reads to fill the slots; validity is only
 * worked out there, not on each frame. The information panel depends on this one: hiding or
 * refreshing this panel hides it too, while closing it leaves this panel open.
 */
#include "colony/ui/UpgradePanel.h"

#include "colony/ui/CraftSlot.h"
#include "colony/ui/PanelInput.h"
#include "colony/ui/PanelInstance.h"
#include "colony/ui/UpgradeInfoPanel.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(UpgradePanel, "UpgradePanel");

engine::PerWorld<engine::Ref<UpgradePanel>> UpgradePanel::instance;

UpgradePanel* UpgradePanel::Get() { return FindPanelInstance(instance); }

void UpgradePanel::OnCreate() {
  UISlotPanel::OnCreate();
  instance.Reset(this);
}

void UpgradePanel::OnRemove() {
  UISlotPanel::OnRemove();
  if (instance.get() == this) instance.Reset(nullptr);
}

void UpgradePanel::OnFirstFrame() {
  UISlotPanel::OnFirstFrame();
  onClickSlot.Add([this](UISlot* slot) { OnClickSlot(slot); }, this);
}

void UpgradePanel::OnUpdate() {
  UISlotPanel::OnUpdate();
  if (!IsVisible()) return;
  if (!building) {
    Hide(false);
    return;
  }
  if (IsRightClickThisFrame()) Refresh();
}

void UpgradePanel::Hide(bool instant) {
  UISlotPanel::Hide(instant);
  if (UpgradeInfoPanel* info = UpgradeInfoPanel::Get(); info && info->IsVisible()) info->Hide(instant);
}

void UpgradePanel::ShowBuilding(Construction* construction) {
  building.Reset(construction);
  Refresh();
  Show(false);
}

void UpgradePanel::Refresh() {
  if (UpgradeInfoPanel* info = UpgradeInfoPanel::Get()) info->Hide(false);
  // Hidden first, so slots left over from a longer list, or from a building that is gone, do not
  // stay on show.
  for (const engine::Ref<UISlot>& slot : slots)
    if (UISlot* s = slot.get()) s->Hide();
  const Construction* shown = building.get();
  if (!shown || !shown->data) return;
  // Only moves forward, so no entry is used twice. With the second of three entries empty, the
  // first two upgrades go to entries 0 and 2.
  size_t next = 0;
  for (const std::shared_ptr<ConstructionData>& upgrade : shown->data->upgrades) {
    if (!upgrade) continue;
    CraftSlot* slot = nullptr;
    while (!slot && next < slots.size()) slot = dynamic_cast<CraftSlot*>(slots[next++].get());
    // Out of craft slots: the remaining upgrades are not listed.
    if (!slot) break;
    slot->SetSlot(std::static_pointer_cast<CraftData>(upgrade), 0);
    slot->SetValid(upgrade->HasRequirements());
  }
}

void UpgradePanel::OnClickSlot(UISlot* slot) {
  auto* craft_slot = dynamic_cast<CraftSlot*>(slot);
  if (!craft_slot) return;
  // Clearing all of them first leaves a single highlight, the clicked slot's.
  UnhighlightSlots();
  craft_slot->SetHighlight(true);
  // Null when the slot holds no construction kind; the slot is then highlighted but no information
  // opens.
  auto upgrade = std::dynamic_pointer_cast<ConstructionData>(craft_slot->item);
  UpgradeInfoPanel* info = UpgradeInfoPanel::Get();
  if (info && upgrade && building) info->ShowUpgrade(building.get(), upgrade);
}

void UpgradePanel::UnhighlightSlots() {
  for (const engine::Ref<UISlot>& slot : slots)
    if (auto* s = dynamic_cast<CraftSlot*>(slot.get())) s->SetHighlight(false);
}

}  // namespace Quarrow
