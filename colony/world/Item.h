#pragma once
// A stack of one item kind lying in the world, dropped or looted, picked up by characters.
// Recorded in the world state under its unique id, so the colony re-creates it at scene start.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "colony/content/ItemData.h"
#include "colony/state/SaveObjectRecords.h"
#include "colony/world/CSObject.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class Interactable;
class UniqueID;

class Item : public CSObject {
 public:
  std::shared_ptr<ItemData> data;  // the item kind, authored on the template
  int quantity = 1;                // units in the stack

  // Every live world item, in creation order.
  static engine::PerWorld<std::vector<Item*>> item_list;

  // Instantiates the definition's template at `pos` with a fresh unique id and records it.
  static Item* Create(const std::shared_ptr<ItemData>& data, const glm::vec3& pos, int quantity);
  // Re-creation at scene start; none for content that is gone or a record of another scene.
  static Item* Spawn(const std::string& uid, const std::shared_ptr<SaveItemData>& record);
  static Item* GetNearest(const glm::vec3& pos, float range);
  static const std::vector<Item*>& GetAll() { return item_list; }

  // Changes the stack and its record together, so a reload shows what is left; taking the last
  // unit is the characters' business (they Kill the stack).
  void SetQuantity(int value);
  // Removes the stack for good, record included.
  void Kill() override;
  // The record under the unique id (made on first access); none without id or world state.
  std::shared_ptr<SaveItemData> SData() const;
  std::shared_ptr<CSData> GetData() const override;
  Selectable* GetSelectable() const;
  Interactable* GetInteractable() const;
  std::string UID() const;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnRemove() override;
  void BeforeSave(const std::string& file) override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CSObject::Describe(t);
    t.Field("data", &Item::data);
    t.Field("quantity", &Item::quantity);
  }

 private:
  static Item* PrepareItemObject(engine::GameObject& object);
  void LeaveList();
  void WriteQuantity();
  // The quantity from the record under the unique id, when there is one; false without a world state.
  bool RestoreQuantity();

  engine::Ref<Interactable> interactable_;
  engine::Ref<UniqueID> unique_id_;
  bool restore_pending_ = false;  // no world state when created
  int created_quantity_ = 0;
};

}  // namespace Quarrow
