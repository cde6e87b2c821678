#pragma once
// An item's picture, title and quantity outside a slot grid (costs, rewards).
#include <memory>

#include "colony/content/ItemData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quarrow {

class ItemIcon : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Text> quantity;  // shown only for a quantity above 0
  std::shared_ptr<ItemData> item;

  // As an item slot's, and shows its own object.
  void SetItem(const std::shared_ptr<ItemData>& data, int count);
  void Hide();
  ItemData* GetItem() const { return item.get(); }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("icon", &ItemIcon::icon);
    t.Field("title", &ItemIcon::title);
    t.Field("quantity", &ItemIcon::quantity);
    t.Field("item", &ItemIcon::item);
    t.Method("Hide", &ItemIcon::Hide);
  }
};

}  // namespace Quarrow
