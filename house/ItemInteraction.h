#pragma once
// Collecting and dropping on the player. Walking into a supply shows the collect button, bound to
// that supply; collecting works only while the alarm run allows it and the pocket has room.
// Walking into the bunker area with something in the pocket shows the drop button, which empties
// the pocket into the bunker's store in pick-up order (in any phase).
//
// Entering another trigger while standing at a supply forgets the supply: the collect button
// still shows but does nothing until the player walks into the supply again.
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
namespace ui {
class Button;
}
}  // namespace engine

class BunkerInventory;
class CollectibleItem;
class InventoryUI;
class PlayerInventory;

class ItemInteraction : public engine::Component {
 public:
  // Authored; a missing pocket is taken from this object.
  engine::Ref<PlayerInventory> playerInventory;
  engine::Ref<InventoryUI> inventoryUI;
  engine::Ref<engine::ui::Button> collectButton;
  engine::Ref<engine::ui::Button> dropButton;
  engine::Ref<BunkerInventory> bunkerInventory;  // the bunker area's; the scene's live one when unset

  engine::Ref<CollectibleItem> currentItem;  // run-time

  void CollectItem(CollectibleItem* item);
  void DropItemsAtBunker();
  bool HasItems() const;

  void OnFirstFrame() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("playerInventory", &ItemInteraction::playerInventory);
    t.Field("inventoryUI", &ItemInteraction::inventoryUI);
    t.Field("collectButton", &ItemInteraction::collectButton);
    t.Field("dropButton", &ItemInteraction::dropButton);
    t.Field("bunkerInventory", &ItemInteraction::bunkerInventory);
    t.Method("DropItemsAtBunker", &ItemInteraction::DropItemsAtBunker);
  }

 private:
  PlayerInventory* pocket();
  engine::CallbackToken dropHandler_ = -1;
};
