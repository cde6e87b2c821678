/*
 * Trigger events decide which button shows and what it does; the button handlers then move
 * supplies from the scene to the pocket, and from the pocket to the bunker's store. `currentItem`
 * links entering a supply with leaving it, and `dropHandler_` remembers the drop binding so it can
 * be taken back. After each move the pocket display is refreshed if one is set.
 */
#include "house/ItemInteraction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "house/BunkerInventory.h"
#include "house/CollectibleItem.h"
#include "house/GameStateManager.h"
#include "house/InventoryUI.h"
#include "house/PlayerInventory.h"

ENGINE_REGISTER_TYPE(ItemInteraction, "ItemInteraction");

namespace {

void Show(engine::ui::Button* button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

}  // namespace

PlayerInventory* ItemInteraction::pocket() {
  if (!playerInventory) playerInventory.Reset(GetComponent<PlayerInventory>());
  return playerInventory.get();
}

bool ItemInteraction::HasItems() const {
  // Reads the reference as it stands; unlike pocket(), it does not look for the component, so it
  // is false until the reference is filled.
  const PlayerInventory* p = playerInventory.get();
  return p && p->HasItems();
}

void ItemInteraction::OnFirstFrame() {
  Show(collectButton.get(), false);
  Show(dropButton.get(), false);
}

void ItemInteraction::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  currentItem.Reset(object.GetComponent<CollectibleItem>());
  if (currentItem) {
    if (engine::ui::Button* button = collectButton.get()) {
      Show(button, true);
      // Clearing leaves the button bound to the newest supply alone; otherwise one press would
      // also try to collect earlier ones.
      button->onClick.Clear();
      engine::Ref<CollectibleItem> item = currentItem;
      engine::Ref<ItemInteraction> self(this);
      button->onClick.Add([self, item] {
        if (ItemInteraction* me = self.get()) me->CollectItem(item.get());
      });
    }
  }
  PlayerInventory* p = pocket();
  // The pocket is checked on entry, so one filled while already inside the area does not bring up
  // the button until the next entry.
  if (object.GetComponent<BunkerInventory>() && p && p->HasItems()) {
    if (engine::ui::Button* button = dropButton.get()) {
      Show(button, true);
      // Just this component's own handler is removed, by its token, so other handlers on the drop
      // button stay; -1 means none is bound.
      if (dropHandler_ >= 0) button->onClick.Remove(dropHandler_);
      engine::Ref<ItemInteraction> self(this);
      dropHandler_ = button->onClick.Add([self] {
        if (ItemInteraction* me = self.get()) me->DropItemsAtBunker();
      });
    }
  }
}

void ItemInteraction::OnTriggerExit(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  if (object.GetComponent<CollectibleItem>() == currentItem.get()) {
    if (engine::ui::Button* button = collectButton.get()) {
      Show(button, false);
      button->onClick.Clear();
    }
    currentItem.Reset();
  }
  if (object.GetComponent<BunkerInventory>()) {
    if (engine::ui::Button* button = dropButton.get()) {
      Show(button, false);
      if (dropHandler_ >= 0) button->onClick.Remove(dropHandler_);
    }
    dropHandler_ = -1;
  }
}

void ItemInteraction::CollectItem(CollectibleItem* item) {
  GameStateManager* run = GameStateManager::Instance.get();
  // The run is asked at the press, not on entry, because its state can change while the button is
  // showing.
  if (!run || !run->CanPlayerCollectItems()) return;
  if (!item || item->gameObject().IsDestroyed()) return;
  PlayerInventory* p = pocket();
  // A refused item stays in the scene with its button still bound, so the press can be repeated.
  if (!p || !p->AddItem(*item)) return;
  // The name is copied before the object is destroyed, because the log line below still needs it.
  const std::string name = item->gameObject().name();
  gameObject().world().Destroy(&item->gameObject());
  if (engine::ui::Button* button = collectButton.get()) {
    Show(button, false);
    button->onClick.Clear();
  }
  if (InventoryUI* ui = inventoryUI.get()) ui->UpdateInventoryDisplay();
  engine::Log::Info("Collected item: " + name);
}

void ItemInteraction::DropItemsAtBunker() {
  PlayerInventory* p = pocket();
  if (!p) return;
  // The assigned store takes precedence over the shared instance.
  BunkerInventory* store = bunkerInventory ? bunkerInventory.get() : BunkerInventory::Instance.get();
  if (!store) {
    engine::Log::Warning("No bunker area to drop the items into.");
    return;
  }
  for (Item kind : p->GetItems()) {
    store->AddItem(kind);
    engine::Log::Info("Dropped item into bunker: " + ItemName(kind));
  }
  // Emptying waits until the loop is done, as the loop walks the pocket's own list. With no store,
  // the return above leaves the pocket full.
  p->ClearInventory();
  Show(dropButton.get(), false);
  if (InventoryUI* ui = inventoryUI.get()) ui->UpdateInventoryDisplay();
}
