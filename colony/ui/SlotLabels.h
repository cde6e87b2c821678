#pragma once
// What the item and craft slots and the item icon share: a picture, a title and a quantity label
// set from a definition, the quantity label shown only for a quantity above 0.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quarrow {

// Sets what is there: the icon's sprite ("" for none), the title, and the quantity.
void SetSlotLabels(engine::ui::Image* icon, engine::ui::Text* title, engine::ui::Text* quantity,
                   const std::string& sprite, const std::string& text, int count);

}  // namespace Quarrow
