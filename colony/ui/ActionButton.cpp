/*
 * Subscribes to the Button on the same object at the first frame and forwards each click, with the
 * held action, to onClick.
 */
#include "colony/ui/ActionButton.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ActionButton, "ActionButton");

void ActionButton::OnFirstFrame() {
  if (auto* button = GetComponent<engine::ui::Button>()) button->onClick.Add([this] { OnClick(); }, this);
}

void ActionButton::OnClick() { onClick.Invoke(action.get()); }

}  // namespace Quarrow
