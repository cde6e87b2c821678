/*
 * Submits the button on its own object in the frame the key goes down; an empty key does nothing.
 */
#include "house/ButtonKey.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

ENGINE_REGISTER_TYPE(ButtonKey, "ButtonKey");

void ButtonKey::OnUpdate() {
  if (key.empty() || !engine::Input::GetKeyDown(key)) return;
  if (engine::ui::Button* button = GetComponent<engine::ui::Button>()) button->Submit();
}
