/*
 * Writes the widgets it is given and skips null ones. The count text is set even for 0, though its
 * label is then hidden.
 */
#include "colony/ui/SlotLabels.h"

#include "engine/core/GameObject.h"

namespace Quarrow {

void SetSlotLabels(engine::ui::Image* icon, engine::ui::Text* title, engine::ui::Text* quantity,
                   const std::string& sprite, const std::string& text, int count) {
  if (icon) icon->SetSprite(sprite);
  if (title) title->SetText(text);
  if (quantity) {
    quantity->SetText(std::to_string(count));
    quantity->gameObject().SetActive(count > 0);
  }
}

}  // namespace Quarrow
