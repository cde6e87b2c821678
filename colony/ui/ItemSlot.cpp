/*
 * Fills an item slot through SetSlotLabels and then shows it; with null data the sprite and title
 * are empty strings.
 */
#include "colony/ui/ItemSlot.h"

#include "colony/ui/SlotLabels.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ItemSlot, "ItemSlot");

void ItemSlot::SetSlot(const std::shared_ptr<ItemData>& data, int count) {
  item = data;
  SetSlotLabels(icon.get(), title.get(), quantity.get(), data ? data->icon : std::string(),
                data ? data->title : std::string(), count);
  Show();
}

}  // namespace Quarrow
