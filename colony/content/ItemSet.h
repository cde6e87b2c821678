#pragma once
// An item with a quantity: costs, starting stock, held stacks.
#include <memory>

#include "engine/core/Reflection.h"

namespace Quarrow {

class ItemData;

struct ItemSet {
  std::shared_ptr<ItemData> item;
  int quantity = 0;

  ItemSet() = default;
  ItemSet(std::shared_ptr<ItemData> item_, int quantity_) : item(std::move(item_)), quantity(quantity_) {}

  // Reading needs ItemData complete: include "colony/content/ItemData.h" where records are read.
  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    t.Field("item", &ItemSet::item);
    t.Field("quantity", &ItemSet::quantity);
  }
};

}  // namespace Quarrow
