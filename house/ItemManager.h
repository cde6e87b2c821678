#pragma once
// The pocket icons of the supply kinds, one manager per scene. The first entry of a kind wins.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "house/Item.h"
#include "engine/core/PerWorld.h"

namespace engine::ui {
class Sprite;
}

class ItemManager : public engine::Component {
 public:
  struct ItemData {
    Item itemType = Item::Food;
    std::shared_ptr<engine::ui::Sprite> icon;

    template <class T>
    static void Describe(engine::TypeBuilder<T>& t) {
      t.Field("itemType", &ItemData::itemType);
      t.Field("icon", &ItemData::icon);
    }
  };

  static engine::PerWorld<engine::Ref<ItemManager>> Instance;

  std::vector<ItemData> allItemData;  // authored
  std::map<Item, std::shared_ptr<engine::ui::Sprite>> itemIcons;  // run-time

  // None for a kind without an icon.
  std::shared_ptr<engine::ui::Sprite> GetItemIcon(Item item) const;

  void OnCreate() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("allItemData", &ItemManager::allItemData);
  }
};
