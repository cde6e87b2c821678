/*
 * Turns a tap on the control panel into a window toggle and a fresh stock count, with a click
 * sound, one log line on day 1 and the arrow hidden.
 */
#include "days/ControlPanelClicker.h"

#include "days/ArrowManager.h"
#include "days/ControlPanel.h"
#include "days/DayManager.h"
#include "days/DecisionWindow.h"
#include "engine/core/Log.h"
#include "shell/AudioManager.h"

ENGINE_REGISTER_TYPE(ControlPanelClicker, "ControlPanelClicker");

void ControlPanelClicker::Tap() {
  if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySFX(audio->buttonClickSound);
  const DayManager* days = dayManager.get();
  if (days && days->currentDay == 1 && firstTimeOpenedOnDayOne) {
    firstTimeOpenedOnDayOne = false;
    engine::Log::Info("Event: control_panel_first_opened_day_1");
  }
  if (DecisionWindow* window = decisionWindow.get()) window->ToggleWindow();
  // Runs on the closing tap too, so the counts behind the toggles are retaken whichever way the
  // window went.
  if (ControlPanel* panel = controlPanel.get()) {
    panel->OpenControlPanel();
    panel->UpdateToggleAvailability();
  }
  if (ArrowManager* arrow = arrowManager.get()) arrow->HideArrow();
}
