#pragma once
// The build information of one building kind: its picture, title, description and cost, and a
// build button that can be pressed while the kind's requirements are met, a slot of the kind is
// free and the global inventory holds its cost; otherwise the panel says why. Building places a
// site on the kind's next free slot and closes the build menu and this panel; a refused build
// leaves them open. A right click anywhere closes it.
#include <memory>
#include <vector>

#include "colony/content/ConstructionData.h"
#include "colony/ui/CraftSlot.h"
#include "colony/ui/UIPanel.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class BuildInfoPanel : public UIPanel {
 public:
  engine::Ref<CraftSlot> icon;
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Text> description;
  std::vector<engine::Ref<CraftSlot>> cost_slots;
  engine::Ref<engine::ui::Button> build_button;
  engine::Ref<engine::ui::Text> reason;  // why it cannot be built now (BuildRefusal); may be none
  std::shared_ptr<ConstructionData> building;  // run time

  static engine::PerWorld<engine::Ref<BuildInfoPanel>> instance;
  static BuildInfoPanel* Get();

  void OnCreate() override;
  void OnUpdate() override;
  void OnRemove() override;

  // Nothing for none.
  void ShowBuilding(const std::shared_ptr<ConstructionData>& type);
  void ShowCost();
  void OnClickBuild();
  // Requirements met, a slot of the kind free and the cost held.
  bool CanBuild() const;
  // The button's state and the reason line.
  void ShowState();

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    UIPanel::Describe(t);
    t.Field("icon", &BuildInfoPanel::icon);
    t.Field("title", &BuildInfoPanel::title);
    t.Field("description", &BuildInfoPanel::description);
    t.Field("cost_slots", &BuildInfoPanel::cost_slots);
    t.Field("build_button", &BuildInfoPanel::build_button);
    t.Field("reason", &BuildInfoPanel::reason);
    t.Method("OnClickBuild", &BuildInfoPanel::OnClickBuild);
  }
};

}  // namespace Quarrow
