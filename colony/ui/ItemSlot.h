#pragma once
// A slot showing one item and a quantity (inventories, storage, trade).
#include <memory>

#include "colony/content/ItemData.h"
#include "colony/ui/UISlot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quarrow {

class ItemSlot : public UISlot {
 public:
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Text> quantity;  // shown only for a quantity above 0
  std::shared_ptr<ItemData> item;

  // Picture, title and quantity of `data`; the slot becomes active and shown.
  void SetSlot(const std::shared_ptr<ItemData>& data, int count);
  ItemData* GetItem() const { return item.get(); }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    UISlot::Describe(t);
    t.Field("title", &ItemSlot::title);
    t.Field("icon", &ItemSlot::icon);
    t.Field("quantity", &ItemSlot::quantity);
    t.Field("item", &ItemSlot::item);
  }
};

}  // namespace Quarrow
