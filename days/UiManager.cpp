/*
 * Binds a click handler that looks the panel up at each press, doing nothing when there is none.
 */
#include "days/UiManager.h"

#include "days/ControlPanel.h"
#include "engine/ui/Button.h"

ENGINE_REGISTER_TYPE(UiManager, "UiManager");

void UiManager::OnFirstFrame() {
  if (engine::ui::Button* button = controlPanelButton.get())
    button->onClick.Add(
        [this] {
          if (ControlPanel* panel = controlPanel.get()) panel->OpenControlPanel();
        },
        this);
}
