#pragma once
// The work overview, opened from the main bar's work button: one line per colonist of the
// colony, in list order, while lines remain. It is filled when shown and not refreshed while open.
#include <vector>

#include "colony/ui/MainBarPanel.h"
#include "colony/ui/UIPanel.h"
#include "colony/ui/WorkLine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class WorkPanel : public UIPanel, public MainBarPanel {
 public:
  engine::Ref<engine::GameObject> lines_content;
  std::vector<engine::Ref<WorkLine>> lines;  // the WorkLine children of lines_content, found at creation

  static engine::PerWorld<engine::Ref<WorkPanel>> instance;
  static WorkPanel* Get();

  void OnCreate() override;
  void OnRemove() override;

  void Show(bool instant) override;
  void RefreshPanel();

  MainBarButton OpenedBy() const override { return MainBarButton::Work; }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    UIPanel::Describe(t);
    t.Field("lines_content", &WorkPanel::lines_content);
  }
};

}  // namespace Quarrow
