/*
 * Keeps the item and passes its sprite, title and count to SetSlotLabels; null data gives an empty
 * sprite and title, and the object is still activated.
 */
#include "colony/ui/ItemIcon.h"

#include "colony/ui/SlotLabels.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ItemIcon, "ItemIcon");

void ItemIcon::Hide() { gameObject().SetActive(false); }

void ItemIcon::SetItem(const std::shared_ptr<ItemData>& data, int count) {
  item = data;
  SetSlotLabels(icon.get(), title.get(), quantity.get(), data ? data->icon : std::string(),
                data ? data->title : std::string(), count);
  gameObject().SetActive(true);
}

}  // namespace Quarrow
