#pragma once
// The upgrades of a completed building: one slot per kind it can become, in order, valid while
// that kind's requirements are met; clicking one opens its upgrade information. A right click
// anywhere refreshes it (it stays open); it hides once its building is gone.
#include "colony/buildings/Construction.h"
#include "colony/ui/UISlotPanel.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class UpgradePanel : public UISlotPanel {
 public:
  engine::Ref<Construction> building;  // run time

  static engine::PerWorld<engine::Ref<UpgradePanel>> instance;
  static UpgradePanel* Get();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  // The upgrade information goes with it.
  void Hide(bool instant) override;
  void OnRemove() override;

  // Remembers the building, refreshes and shows.
  void ShowBuilding(Construction* construction);
  // Hides the upgrade information and fills one slot per upgrade kind, the rest hidden.
  void Refresh();
  void OnClickSlot(UISlot* slot);
  void UnhighlightSlots();

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    UISlotPanel::Describe(t);
    t.Method("Refresh", &UpgradePanel::Refresh);
  }
};

}  // namespace Quarrow
