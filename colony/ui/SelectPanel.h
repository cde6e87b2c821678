#pragma once
// The base of the panels that describe one selected object. Every live select panel is listed
// in `panels` (creation order); Show(selectable) picks the best one for a selection: the highest
// GetPriority among those whose IsShowable accepts it, the first of equals winning.
#include <vector>

#include "colony/ui/UIPanel.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class Selectable;

class SelectPanel : public UIPanel {
 public:
  // The object shown; a weak handle, so a panel whose object went hides itself.
  engine::Ref<Selectable> select;

  static engine::PerWorld<std::vector<SelectPanel*>> panels;

  void OnCreate() override;
  void OnUpdate() override;
  void OnRemove() override;

  // The panel's own Show(bool), also beside the static Show(selectable) below.
  using UIPanel::Show;

  virtual int GetPriority() const { return 0; }
  virtual bool IsShowable(Selectable& selectable) const { return true; }

  void ShowSelectable(Selectable* selectable);
  // Asks the scene's DestroyConfirm about `select` (none: nothing happens).
  virtual void OnClickDestroy();
  // Kills `select` at once (no delay).
  virtual void OnClickQuickDestroy();

  // Shows the best panel for `selectable`; false when no panel accepts it.
  static bool Show(Selectable& selectable);
  static void HideAll();
  static const std::vector<SelectPanel*>& GetAll() { return panels; }
  // Whether a select panel is shown (visible) with an object that is still selected.
  static bool IsAnyShowing();

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    UIPanel::Describe(t);
    t.Method("OnClickDestroy", &SelectPanel::OnClickDestroy);
    t.Method("OnClickQuickDestroy", &SelectPanel::OnClickQuickDestroy);
  }
};

}  // namespace Quarrow
