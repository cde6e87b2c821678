#pragma once
// The alarm run's pocket on screen: slot i shows the icon of the i-th held kind. Every frame all
// slots are cleared first, so nothing dropped or collected lingers; a kind without an icon
// leaves its slot empty. Icons come from the scene's ItemManager (found in the scene when no
// instance is set); with none at all the slots stay clear and a warning is logged once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
}

class PlayerInventory;

class InventoryUI : public engine::Component {
 public:
  engine::Ref<PlayerInventory> playerInventory;
  std::vector<engine::Ref<engine::ui::Image>> inventorySlots;

  void UpdateInventoryDisplay();

  void OnUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("playerInventory", &InventoryUI::playerInventory);
    t.Field("inventorySlots", &InventoryUI::inventorySlots);
  }

 private:
  bool warned_ = false;
};
