#pragma once
// One upgrade of a completed building: the upgrade kind's picture, title, description and cost
// (items, groups, then every requirement), and a build button that can be pressed while the
// requirements are met and the global inventory holds the cost. Upgrading closes both upgrade
// panels. A right click anywhere closes it; it hides once its building is gone.
#include <memory>
#include <vector>

#include "colony/buildings/Construction.h"
#include "colony/content/ConstructionData.h"
#include "colony/ui/CraftSlot.h"
#include "colony/ui/UIPanel.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class UpgradeInfoPanel : public UIPanel {
 public:
  engine::Ref<CraftSlot> icon;
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Text> description;
  std::vector<engine::Ref<CraftSlot>> cost_slots;
  engine::Ref<engine::ui::Button> build_button;
  engine::Ref<engine::ui::Text> reason;  // why it cannot be upgraded now (BuildRefusal); may be none
  engine::Ref<Construction> building;          // run time
  std::shared_ptr<ConstructionData> upgrade;   // run time

  static engine::PerWorld<engine::Ref<UpgradeInfoPanel>> instance;
  static UpgradeInfoPanel* Get();

  void OnCreate() override;
  void OnUpdate() override;
  void OnRemove() override;

  // Nothing without a building or an upgrade.
  void ShowUpgrade(Construction* construction, const std::shared_ptr<ConstructionData>& type);
  void ShowCost();
  void OnClickBuild();
  bool CanUpgrade() const;
  // The button's state and the reason line.
  void ShowState();

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    UIPanel::Describe(t);
    t.Field("icon", &UpgradeInfoPanel::icon);
    t.Field("title", &UpgradeInfoPanel::title);
    t.Field("description", &UpgradeInfoPanel::description);
    t.Field("cost_slots", &UpgradeInfoPanel::cost_slots);
    t.Field("build_button", &UpgradeInfoPanel::build_button);
    t.Field("reason", &UpgradeInfoPanel::reason);
    t.Method("OnClickBuild", &UpgradeInfoPanel::OnClickBuild);
  }
};

}  // namespace Quarrow
