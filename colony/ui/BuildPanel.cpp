/*
 * Fills the build menu's slots from the construction registry and handles clicks on its slots and
 * tabs. Opening the menu and picking a tab both set `filter` and then call Refresh, which rebuilds
 * the list from it. A slot click leaves the list alone: it moves the highlight and passes the kind
 * to the build information panel. The click handlers are attached on the first frame, while
 * `instance` is claimed on creation and given up on removal.
 */
#include "colony/ui/BuildPanel.h"

#include "colony/buildings/BuildingManager.h"
#include "colony/content/ConstructionData.h"
#include "colony/core/ColonyKinds.h"
#include "colony/ui/BuildInfoPanel.h"
#include "colony/ui/CraftSlot.h"
#include "colony/ui/PanelInput.h"
#include "colony/ui/PanelInstance.h"
#include "colony/ui/TabFilter.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(BuildPanel, "BuildPanel");

engine::PerWorld<engine::Ref<BuildPanel>> BuildPanel::instance;

QUARROW_COLONY_KIND(BuildPanel) {
  // The slot markers follow the requirements the saved colony meets before anything is re-created.
  ColonyKinds::AddDefault(
      ColonyKinds::Step("build panel", StartPhase::FirstFrame, StartOrder::kBuildPanel, [](StartContext&) {
        if (BuildPanel* panel = BuildPanel::Get()) panel->Refresh();
      }));
}

BuildPanel* BuildPanel::Get() { return FindPanelInstance(instance); }

void BuildPanel::OnCreate() {
  UISlotPanel::OnCreate();
  instance.Reset(this);
}

void BuildPanel::OnRemove() {
  UISlotPanel::OnRemove();
  // Cleared only while it still points here, so a panel removed late does not unregister another
  // that has since taken its place.
  if (instance.get() == this) instance.Reset(nullptr);
}

void BuildPanel::OnFirstFrame() {
  UISlotPanel::OnFirstFrame();
  onClickSlot.Add([this](UISlot* slot) { OnClickSlot(slot); }, this);
  for (TabFilter* tab : TabFilter::GetAll(tab_group)) tab->onClick.Add([this](TabFilter* t) { OnClickTab(t); }, this);
}

void BuildPanel::OnUpdate() {
  UISlotPanel::OnUpdate();
  if (IsVisible() && IsRightClickThisFrame()) Hide(false);
}

void BuildPanel::Show(bool instant) {
  UISlotPanel::Show(instant);
  // Reset before Refresh reads it; otherwise the tab picked last time would still narrow the list.
  filter = nullptr;
  Refresh();
}

void BuildPanel::Hide(bool instant) {
  UISlotPanel::Hide(instant);
  if (BuildInfoPanel* info = BuildInfoPanel::Get(); info && info->IsVisible()) info->Hide(instant);
}

void BuildPanel::Refresh() {
  if (BuildInfoPanel* info = BuildInfoPanel::Get()) info->Hide(false);
  for (const engine::Ref<UISlot>& slot : slots)
    if (UISlot* s = slot.get()) s->Hide();
  TabFilter::Select(tab_group, filter.get());
  size_t next = 0;
  for (const std::shared_ptr<ConstructionData>& type : ConstructionData::GetAll()) {
    if (!type || !type->craftable || !type->HasGroup(filter.get())) continue;
    // Takes the next entry that is a CraftSlot, passing over empty references and other slot
    // types. `next` carries on from kind to kind, so no slot is filled twice. With 12 usable slots
    // and 15 matching kinds, the last three are not listed.
    CraftSlot* slot = nullptr;
    while (!slot && next < slots.size()) slot = dynamic_cast<CraftSlot*>(slots[next++].get());
    if (!slot) break;
    slot->SetSlot(std::static_pointer_cast<CraftData>(type), 0);
    slot->SetValid(type->HasRequirements());
  }
  // Outside the loop, so it also runs when the slots ran out or no kind matched.
  if (BuildingManager* manager = BuildingManager::Get()) manager->UpdateSlotAvailability();
}

void BuildPanel::OnClickSlot(UISlot* slot) {
  auto* craft_slot = dynamic_cast<CraftSlot*>(slot);
  if (!craft_slot) return;
  UnhighlightSlots();
  craft_slot->SetHighlight(true);
  // A craft that is not a building gives null here: its slot is highlighted but no information
  // opens.
  auto type = std::dynamic_pointer_cast<ConstructionData>(craft_slot->item);
  if (BuildInfoPanel* info = BuildInfoPanel::Get(); info && type) info->ShowBuilding(type);
}

void BuildPanel::OnClickTab(TabFilter* tab) {
  filter = tab ? tab->filter_group : nullptr;
  Refresh();
}

void BuildPanel::UnhighlightSlots() {
  for (const engine::Ref<UISlot>& slot : slots)
    if (auto* s = dynamic_cast<CraftSlot*>(slot.get())) s->SetHighlight(false);
}

}  // namespace Quarrow
