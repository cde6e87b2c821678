#pragma once
// The pause menu: open, it holds the colony game's pause; its buttons save the colony, load the
// last save, start a new colony (both pausing first, as the scene changes at the frame's end),
// and close the menu. A save that fails, and a load with no save file to read, say so on the
// warning banner; such a load changes nothing, so the colony in play is not replaced by a fresh one.
#include "colony/ui/UIPanel.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class PauseMenu : public UIPanel {
 public:
  static engine::PerWorld<engine::Ref<PauseMenu>> instance;

  void OnCreate() override;
  void OnRemove() override;
  void Show(bool instant) override;
  void Hide(bool instant) override;

  // True when the world state was written.
  bool OnClickSave();
  // True when the last save exists and its scene is on its way.
  bool OnClickLoad();
  void OnClickNew();
  void OnClickBack() { Hide(false); }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    UIPanel::Describe(t);
    t.Method("OnClickSave", &PauseMenu::ClickSave);
    t.Method("OnClickLoad", &PauseMenu::ClickLoad);
    t.Method("OnClickNew", &PauseMenu::OnClickNew);
    t.Method("OnClickBack", &PauseMenu::OnClickBack);
  }

 private:
  void ClickSave() { OnClickSave(); }
  void ClickLoad() { OnClickLoad(); }
};

}  // namespace Quarrow
