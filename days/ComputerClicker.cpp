/*
 * Handles a tap on the computer: the click sound, one log line on day 1, the notebook toggle, then
 * the switch of the guide lights. Each step is skipped when its reference is empty.
 */
#include "days/ComputerClicker.h"

#include "days/BlinkingLight.h"
#include "days/DayManager.h"
#include "days/NotebookWindow.h"
#include "engine/core/Log.h"
#include "shell/AudioManager.h"

ENGINE_REGISTER_TYPE(ComputerClicker, "ComputerClicker");

void ComputerClicker::OnFirstFrame() { engine::Log::Info("Starting ComputerClicker..."); }

void ComputerClicker::Tap() {
  if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySFX(audio->computerClickSound);
  DayManager* days = dayManager.get();
  if (days && days->currentDay == 1 && firstTimeOpenedOnDayOne) {
    firstTimeOpenedOnDayOne = false;
    engine::Log::Info("Event: computer_first_opened_day_1");
  }
  if (NotebookWindow* notebook = notebookWindow.get()) notebook->ToggleNotebookWindow();
  // The notebook above toggles even without a day manager; the lights are reached through it. A
  // tap that closes the notebook switches them as well.
  if (!days) return;
  if (BlinkingLight* light = days->firstLight.get()) light->StopBlinking();
  if (BlinkingLight* light = days->secondLight.get()) light->StartBlinking();
}
