/*
 * Registers one icon manager per world and turns its authored list into a map by kind, which
 * GetItemIcon then reads.
 */
#include "house/ItemManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Sprite.h"

ENGINE_REGISTER_TYPE(ItemManager, "ItemManager");

engine::PerWorld<engine::Ref<ItemManager>> ItemManager::Instance;

void ItemManager::OnCreate() {
  if (Instance && Instance.get() != this) {
    gameObject().world().Destroy(&gameObject());
    return;
  }
  Instance.Reset(this);
  itemIcons.clear();
  // emplace keeps an existing key: with two Food entries, the second icon is ignored.
  for (const ItemData& data : allItemData) itemIcons.emplace(data.itemType, data.icon);
}

void ItemManager::OnRemove() {
  if (Instance.get() == this) Instance.Reset();
}

std::shared_ptr<engine::ui::Sprite> ItemManager::GetItemIcon(Item item) const {
  // find leaves the map unchanged for an unknown kind, where operator[] would insert an empty
  // icon.
  auto it = itemIcons.find(item);
  return it == itemIcons.end() ? nullptr : it->second;
}
