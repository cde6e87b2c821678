/*
 * Shows and hides the ration window by switching its own object and the shield together, with
 * isOpen kept in step.
 */
#include "days/DecisionWindow.h"

#include "engine/core/GameObject.h"
#include "shell/AudioManager.h"

ENGINE_REGISTER_TYPE(DecisionWindow, "DecisionWindow");

void DecisionWindow::Show(bool shown) {
  gameObject().SetActive(shown);
  if (engine::GameObject* shield = clickShield.get()) shield->SetActive(shown);
}

void DecisionWindow::ToggleWindow() {
  isOpen = !isOpen;
  Show(isOpen);
}

// Calling it on a closed window leaves it closed, but still clicks.
void DecisionWindow::CloseWindow() {
  if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySFX(audio->buttonClickSound);
  isOpen = false;
  Show(false);
}
