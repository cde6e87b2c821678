#pragma once
// The build menu: a grid of the building kinds the player may build, in registry order, with a
// row of filter tabs (`tab_group`). A kind whose requirements are not met is listed at half alpha;
// clicking a kind opens its build information. It opens from the main bar's build button, always
// unfiltered, closes on a right click anywhere, and its refresh re-evaluates the building slots
// (also once at scene start, before buildings are re-created).
#include <memory>
#include <string>

#include "colony/content/GroupData.h"
#include "colony/ui/MainBarPanel.h"
#include "colony/ui/UISlotPanel.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class TabFilter;

class BuildPanel : public UISlotPanel, public MainBarPanel {
 public:
  std::string tab_group = "build";
  std::shared_ptr<GroupData> filter;  // the selected tab's group; none: every kind

  static engine::PerWorld<engine::Ref<BuildPanel>> instance;
  static BuildPanel* Get();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnRemove() override;

  // Unfiltered, refreshed.
  void Show(bool instant) override;
  // The build information goes with it.
  void Hide(bool instant) override;
  // Hides the build information; fills the slots with the craftable kinds of `filter` in
  // registry order (valid exactly when their requirements are met), the rest hidden; selects the
  // tab of `filter`; re-evaluates the building slots.
  void Refresh();
  void OnClickSlot(UISlot* slot);
  void OnClickTab(TabFilter* tab);
  void UnhighlightSlots();

  MainBarButton OpenedBy() const override { return MainBarButton::Build; }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    UISlotPanel::Describe(t);
    t.Field("tab_group", &BuildPanel::tab_group);
    t.Method("Refresh", &BuildPanel::Refresh);
  }
};

}  // namespace Quarrow
