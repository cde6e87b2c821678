/*
 * Moves an item between the scene and its carrier by changing its parent, with isCollected
 * recording which of the two holds.
 */
#include "house/HouseItem.h"

#include "engine/core/GameObject.h"
#include "engine/render/Outline.h"
#include "house/HouseItemData.h"

ENGINE_REGISTER_TYPE(HouseItem, "HouseItem");

void HouseItem::OnCreate() {
  if (auto* outline = GetComponent<engine::Outline>()) outline->SetEnabled(false);
}

void HouseItem::Pickup(engine::GameObject* parent) {
  if (isCollected) return;
  gameObject().SetParent(parent, false);
  // Set after the parent, since the offset is measured from it.
  transform().SetLocalPosition(itemData ? itemData->carryOffset : glm::vec3(0.0f));
  isCollected = true;
}

void HouseItem::Drop() {
  gameObject().SetParent(nullptr, true);
  isCollected = false;
}
