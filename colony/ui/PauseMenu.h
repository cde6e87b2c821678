#pragma once
// The pause menu: open, it holds the colony game's pause; its buttons save the colony, load the
// last save, start a new colony (both pausing first, as the scene changes at the frame's end),
// and close the menu. Load and new colony ask first (ConfirmPanel), as both throw away the colony
// in play. A save says on the menu that it worked; one that fails, and a load with no save file
// to read, say so on the warning banner; such a load changes nothing, so the colony in play is
// not replaced by a fresh one.
#include "colony/ui/UIPanel.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"
#include "engine/ui/Text.h"

namespace Quarrow {

class PauseMenu : public UIPanel {
 public:
  engine::Ref<engine::ui::Text> message;  // what the last button did ("Game saved"); may be none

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
  // The buttons: load and new colony once the player has said yes.
  void OnClickAskLoad();
  void OnClickAskNew();
  void OnClickBack() { Hide(false); }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    UIPanel::Describe(t);
    t.Method("OnClickSave", &PauseMenu::ClickSave);
    t.Method("OnClickLoad", &PauseMenu::ClickLoad);
    t.Field("message", &PauseMenu::message);
    t.Method("OnClickNew", &PauseMenu::OnClickNew);
    t.Method("OnClickAskLoad", &PauseMenu::OnClickAskLoad);
    t.Method("OnClickAskNew", &PauseMenu::OnClickAskNew);
    t.Method("OnClickBack", &PauseMenu::OnClickBack);
  }

 private:
  void ClickSave() { OnClickSave(); }
  void ClickLoad() { OnClickLoad(); }
};

}  // namespace Quarrow
