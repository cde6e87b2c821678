#pragma once
// The panel of a selected building site still under construction: its kind's title, what it
// waits for and the build progress. It hides once the site is completed or gone. Destroy asks for
// confirmation; quick destroy cancels the site at once (refunding what was paid), and its button
// (cancel now) asks first too.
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
  engine::Ref<engine::ui::Text> state;  // what the site waits for (StateText); may be none
  engine::Ref<Construction> construct;  // run time

  void OnUpdate() override;

  void Show(bool instant) override;
  int GetPriority() const override { return 50; }
  // A selection with a Construction that is under construction.
  bool IsShowable(Selectable& selectable) const override;
  void OnClickDestroy() override;
  void OnClickQuickDestroy() override;
  // The cancel-now button: quick destroy once the player has said yes.
  void OnClickCancelNow();
  // "Waiting for resources" (unpaid, and the global stock lacks the cost: no builder may start),
  // "Waiting for a builder" (nobody works on it), else "Under construction".
  static std::string StateText(const Construction& site);

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    SelectPanel::Describe(t);
    t.Field("title", &ConstructingPanel::title);
    t.Field("progress", &ConstructingPanel::progress);
    t.Field("state", &ConstructingPanel::state);
    t.Method("OnClickCancelNow", &ConstructingPanel::OnClickCancelNow);
  }
};

}  // namespace Quarrow
