/*
 * Ties the colony's pause to the menu's visibility: Show pauses the game and Hide unpauses it.
 * Loading and starting anew take two steps, a question first and then OnClickLoad or OnClickNew
 * from its answer. The game, the warning banner and the question panel are looked up at the moment
 * of use, and each may be absent.
 */
#include "colony/ui/PauseMenu.h"

#include <string>

#include "colony/core/TheGame.h"
#include "colony/state/SaveData.h"
#include "colony/ui/ConfirmPanel.h"
#include "colony/ui/TheUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(PauseMenu, "PauseMenu");

engine::PerWorld<engine::Ref<PauseMenu>> PauseMenu::instance;

void PauseMenu::OnCreate() {
  UIPanel::OnCreate();
  instance.Reset(this);
}

void PauseMenu::OnRemove() {
  // Cleared only by the registered menu, so removing an older one leaves a newer registration in
  // place.
  if (instance.get() == this) instance.Reset(nullptr);
}

namespace {

void SetMessage(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
  if (engine::ui::Text* l = label.get()) l->SetText(text);
}

}  // namespace

void PauseMenu::Show(bool instant) {
  UIPanel::Show(instant);
  // Clears what an earlier opening left, or "Game saved" would still stand there on reopening.
  SetMessage(message, "");
  if (TheGame* game = TheGame::Get()) game->Pause();
}

void PauseMenu::Hide(bool instant) {
  UIPanel::Hide(instant);
  if (TheGame* game = TheGame::Get()) game->Unpause();
}

bool PauseMenu::OnClickSave() {
  TheGame* game = TheGame::Get();
  if (game && game->Save()) {
    SetMessage(message, "Game saved");
    return true;
  }
  // An earlier "Game saved" must not stay on the menu beside the failure banner.
  SetMessage(message, "");
  engine::Log::Error("The colony could not be saved");
  if (TheUI* ui = TheUI::Get()) ui->ShowWarning("The game could not be saved");
  return false;
}

bool PauseMenu::OnClickLoad() {
  // Loading a name with no file makes a fresh world state: the colony in play would be lost.
  const std::string name = SaveData::GetLastSave();
  if (!SaveData::HasSave(name)) {
    engine::Log::Warning("No colony save \"" + name + "\" to load");
    if (TheUI* ui = TheUI::Get()) ui->ShowWarning("There is no saved game to load");
    return false;
  }
  if (TheGame* game = TheGame::Get()) game->Pause();
  TheGame::Load();
  return true;
}

void PauseMenu::OnClickNew() {
  if (TheGame* game = TheGame::Get()) game->Pause();
  TheGame::NewGame();
}

void PauseMenu::OnClickAskLoad() {
  ConfirmPanel* confirm = ConfirmPanel::Get();
  // With no save the load only says so; without the question panel it goes ahead as before.
  if (!confirm || !SaveData::HasSave(SaveData::GetLastSave())) {
    OnClickLoad();
    return;
  }
  // The answer comes later, when this menu may be gone, so the callback captures nothing and looks
  // the menu up again.
  confirm->Ask("Load the last save? Everything since it was made is lost.", "Load", [] {
    if (PauseMenu* menu = PauseMenu::instance.get()) menu->OnClickLoad();
  });
}

void PauseMenu::OnClickAskNew() {
  ConfirmPanel* confirm = ConfirmPanel::Get();
  if (!confirm) {
    OnClickNew();
    return;
  }
  confirm->Ask("Start a new colony? The colony in play is lost unless it was saved.", "New colony", [] {
    if (PauseMenu* menu = PauseMenu::instance.get()) menu->OnClickNew();
  });
}

}  // namespace Quarrow
