#pragma once
// A house item placed in the car run's house: its kind and whether the player now carries it.
// The player's controller outlines the one it would take next.
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class HouseItemData;

class HouseItem : public engine::Component {
 public:
  std::shared_ptr<HouseItemData> itemData;  // none: the item cannot be collected
  bool isCollected = false;                 // true while carried

  // Goes under `parent` at its kind's carry offset; ignored while already carried.
  void Pickup(engine::GameObject* parent);
  // Back to the scene root, no longer carried.
  void Drop();

  // The object's outline starts switched off.
  void OnCreate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("itemData", &HouseItem::itemData);
    t.Field("isCollected", &HouseItem::isCollected);
  }
};
