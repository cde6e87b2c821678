#pragma once
// The panel of a selected building site still under construction: its kind's title and the
// build progress. It hides once the site is completed or gone. Destroy asks for confirmation;
// quick destroy cancels the site at once (refunding what was paid).
#include "colony/buildings/Construction.h"
#include "colony/ui/ProgressBar.h"
#include "colony/ui/SelectPanel.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Quarrow {

class ConstructingPanel : public SelectPanel {
 public:
  engine::Ref<engine::ui::Text> title;
  engine::Ref<ProgressBar> progress;
  engine::Ref<Construction> construct;  // run time

  void OnUpdate() override;

  void Show(bool instant) override;
  int GetPriority() const override { return 50; }
  // A selection with a Construction that is under construction.
  bool IsShowable(Selectable& selectable) const override;
  void OnClickDestroy() override;
  void OnClickQuickDestroy() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    SelectPanel::Describe(t);
    t.Field("title", &ConstructingPanel::title);
    t.Field("progress", &ConstructingPanel::progress);
  }
};

}  // namespace Quarrow
