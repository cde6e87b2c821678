/*
 * Remembers which card was pressed last and moves the highlight by repainting two buttons, the
 * remembered one and the new one. The reset path unlights the remembered card, forgets it and then
 * asks the scenario manager to redraw.
 */
#include "days/ButtonManager.h"

#include "days/DayManager.h"
#include "days/ScenarioManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "shell/AudioManager.h"

ENGINE_REGISTER_TYPE(ButtonManager, "ButtonManager");

namespace {

// The card's colour is its tint's resting colour, which the tint shows while it is not pressed.
void Paint(engine::ui::Button* button, const engine::Color& colour) {
  if (button) button->normal_color = colour;
}

}  // namespace

void ButtonManager::OnFirstFrame() {
  if (engine::ui::Button* b = button1.get()) b->onClick.Add([this, b] { ButtonPressed(b, "button1"); }, this);
  if (engine::ui::Button* b = button2.get()) b->onClick.Add([this, b] { ButtonPressed(b, "button2"); }, this);
  if (engine::ui::Button* b = button3.get()) b->onClick.Add([this, b] { ButtonPressed(b, "button3"); }, this);
}

void ButtonManager::ButtonPressed(engine::ui::Button* button, const std::string& buttonName) {
  if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySFX(audio->cardClickSound);
  // The old card is unlit before the new one is lit; in the other order, pressing the same card
  // twice would leave it unlit. At the first press there is no old card and Paint does nothing.
  Paint(currentPressedButton.get(), normalColor);
  Paint(button, pressedColor);
  currentPressedButton.Reset(button);
  const int day = dayManager ? dayManager->currentDay : 0;
  engine::Log::Info(buttonName + " was clicked on day " + std::to_string(day));
}

void ButtonManager::ResetButtons() {
  Paint(currentPressedButton.get(), normalColor);
  currentPressedButton.Reset();
  if (ScenarioManager* scenarios = scenarioManager.get()) scenarios->DisplayScenario();
}
