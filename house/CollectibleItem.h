#pragma once
// A supply lying in the house: the player walks into its trigger volume and presses collect.
#include "engine/core/Component.h"
#include "house/Item.h"

class CollectibleItem : public engine::Component {
 public:
  Item itemType = Item::Food;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("itemType", &CollectibleItem::itemType);
  }
};
