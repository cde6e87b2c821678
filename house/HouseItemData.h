#pragma once
// One kind of the car run's house items, a content asset: its name (the key of the car's
// totals), what one picked-up object is worth, the inventory slots it takes, its slot picture
// and where it sits under the carry point.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/content/Asset.h"
#include "engine/core/TemplateRef.h"

namespace engine::ui {
class Sprite;
}

class HouseItemData : public engine::Asset {
 public:
  std::string itemName;
  engine::TemplateRef objectTemplate;  // carries a HouseItem
  int32_t unitsPerObject = 1;
  int32_t slotsRequired = 1;
  std::shared_ptr<engine::ui::Sprite> icon;
  glm::vec3 carryOffset{0.0f};

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Asset::Describe(t);
    t.Field("itemName", &HouseItemData::itemName);
    t.Field("objectTemplate", &HouseItemData::objectTemplate);
    t.Field("unitsPerObject", &HouseItemData::unitsPerObject);
    t.Field("slotsRequired", &HouseItemData::slotsRequired);
    t.Field("icon", &HouseItemData::icon);
    t.Field("carryOffset", &HouseItemData::carryOffset);
  }
};
