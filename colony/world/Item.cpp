/*
 * Keeps stacks of items lying in the world in step with their records in the world state. A stack
 * comes from the scene, from Create, which also writes a record, or from Spawn, which rebuilds one
 * from its record at scene start. OnCreate and OnFirstFrame bring the quantity up to date,
 * SetQuantity and BeforeSave write it back through WriteQuantity, and Kill drops the record. The
 * unique id is the key throughout, so a stack without one works in play but is not recorded.
 */
#include "colony/world/Item.h"

#include <algorithm>

#include "colony/core/SceneNav.h"
#include "colony/core/ColonyKinds.h"
#include "colony/core/UniqueID.h"
#include "colony/state/SaveData.h"
#include "colony/world/Interactable.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(Item, "Item");

engine::PerWorld<std::vector<Item*>> Item::item_list;

// Ties items to the colony's general loading and creation: records in save.items are rebuilt
// through Spawn, and ItemData content is made through Create as a stack of one unit. Both hand
// back null when no object could be made.
QUARROW_COLONY_KIND(Item) {
  ColonyKinds::AddDefault(ColonyKinds::Respawn<SaveItemData>(
      "items", StartOrder::kItems, [](SaveData& save) { return &save.items; },
      [](const std::string& uid, const std::shared_ptr<SaveItemData>& record) -> engine::GameObject* {
        Item* item = Item::Spawn(uid, record);
        return item ? &item->gameObject() : nullptr;
      }));
  ColonyKinds::AddDefaultCreator<ItemData>(
      [](const std::shared_ptr<CSData>& data, const glm::vec3& pos,
         const std::optional<glm::quat>& rot) -> engine::GameObject* {
        Item* made = Item::Create(std::static_pointer_cast<ItemData>(data), pos, 1);
        if (!made) return nullptr;
        if (rot) made->transform().SetRotation(*rot);
        return &made->gameObject();
      });
}

void Item::OnCreate() {
  CSObject::OnCreate();
  item_list.push_back(this);
  interactable_.Reset(GetComponent<Interactable>());
  unique_id_.Reset(GetComponent<UniqueID>());
  // A stack placed by the scene's author comes back with what was left of it before anything can
  // take from it: a later restore would undo what was taken meanwhile.
  restore_pending_ = !RestoreQuantity();
  // Lets OnFirstFrame see whether a stack made without a world state was touched since: created
  // with 5 and down to 3, it keeps the 3, while an untouched 5 takes the recorded number.
  created_quantity_ = quantity;
}

void Item::OnFirstFrame() {
  // Made before the world state was there: restored now, unless it has changed since.
  if (restore_pending_ && quantity == created_quantity_) RestoreQuantity();
  restore_pending_ = false;
}

// True means there was a world state to ask, even if it held no record, so the first frame does
// not try again. It looks up with Find because SData would make a record merely by reading.
bool Item::RestoreQuantity() {
  SaveData* save = SaveData::Get();
  if (!save) return false;
  if (const std::string uid = UID(); !uid.empty())
    if (const auto* record = save->items.Find(uid); record && *record) quantity = (*record)->quantity;
  return true;
}

void Item::OnRemove() {
  LeaveList();
  CSObject::OnRemove();
}

// Runs from Kill and again from OnRemove; erasing a pointer that is no longer listed does nothing.
void Item::LeaveList() { std::erase(item_list.value(), this); }

std::string Item::UID() const {
  const UniqueID* id = unique_id_ ? unique_id_.get() : GetComponent<UniqueID>();
  return id ? id->uid : std::string();
}

Selectable* Item::GetSelectable() const { return cselect.get(); }

Interactable* Item::GetInteractable() const { return interactable_.get(); }

std::shared_ptr<CSData> Item::GetData() const { return data; }

std::shared_ptr<SaveItemData> Item::SData() const {
  const std::string uid = UID();
  SaveData* save = SaveData::Get();
  if (uid.empty() || !save) return nullptr;
  return save->GetItem(uid);
}

void Item::WriteQuantity() {
  std::shared_ptr<SaveItemData> record = SData();
  if (!record) return;
  if (record->id.empty()) {
    // First record of a stack placed by the scene's author: it is not re-created, only restored.
    record->id = data ? data->id : std::string();
    record->scene = SceneNav::GetCurrentScene();
    record->pos = Vector3Data(transform().position());
  }
  // On an existing record with an id this is the sole change; its scene and position stay as first
  // written.
  record->quantity = quantity;
}

void Item::SetQuantity(int value) {
  quantity = value;
  WriteQuantity();
}

// Catches changes made directly to the public quantity field, which do not reach the record by
// themselves.
void Item::BeforeSave(const std::string&) { WriteQuantity(); }

void Item::Kill() {
  LeaveList();
  // Read before the base class removes the object, since the id is still needed afterwards to drop
  // the record.
  const std::string uid = UID();
  CSObject::Kill();
  if (SaveData* save = SaveData::Get(); save && !uid.empty()) save->RemoveItem(uid);
}

// A template may lack the item or its id; both are added so every world item can be saved.
Item* Item::PrepareItemObject(engine::GameObject& object) {
  Item* item = object.GetComponent<Item>();
  if (!item) item = object.AddComponent<Item>();
  UniqueID* id = object.GetComponent<UniqueID>();
  if (!id) id = object.AddComponent<UniqueID>();
  // The reference taken in OnCreate is empty when the UniqueID was added just now, so it is set
  // again here; Create and Spawn use it without a check.
  item->unique_id_.Reset(id);
  return item;
}

Item* Item::Create(const std::shared_ptr<ItemData>& data, const glm::vec3& pos, int quantity) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world || !data) return nullptr;
  if (data->template_.empty()) {
    engine::Log::Warning("Item " + data->id + " has no template to create");
    return nullptr;
  }
  engine::GameObject* object = world->Instantiate(data->template_, pos, glm::quat(1, 0, 0, 0));
  if (!object) return nullptr;
  Item* item = PrepareItemObject(*object);
  UniqueID* id = item->unique_id_.get();
  item->data = data;
  item->quantity = quantity;
  // Registered, so the rest of this run finds it by id; a template's authored id is dropped.
  id->SetUID(UniqueID::NewRuntimeID());
  // The record gets its content id here, so WriteQuantity later treats it as complete and updates
  // the units alone.
  if (SaveData* save = SaveData::Get()) {
    std::shared_ptr<SaveItemData> record = save->GetItem(id->uid);
    record->id = data->id;
    record->scene = SceneNav::GetCurrentScene();
    record->pos = Vector3Data(pos);
    record->quantity = quantity;
    record->spawned = true;
  }
  return item;
}

Item* Item::Spawn(const std::string& uid, const std::shared_ptr<SaveItemData>& record) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world || !record) return nullptr;
  std::shared_ptr<ItemData> def = ItemData::Get(record->id);
  if (!def || record->scene != SceneNav::GetCurrentScene() || def->template_.empty()) return nullptr;
  engine::GameObject* object = world->Instantiate(def->template_, record->pos.ToVector(), glm::quat(1, 0, 0, 0));
  if (!object) return nullptr;
  Item* item = PrepareItemObject(*object);
  UniqueID* id = item->unique_id_.get();
  // The recorded id is put back, so later changes and Kill reach the same record instead of
  // starting another.
  id->SetUID(uid);
  item->data = def;
  item->quantity = record->quantity;
  return item;
}

// The limit is strict: with range 5, a stack at exactly 5 is not found. Each closer stack tightens
// the limit, and of two at equal distance the one earlier in the list stays.
Item* Item::GetNearest(const glm::vec3& pos, float range) {
  Item* best = nullptr;
  float best_dist = range;
  for (Item* item : item_list) {
    const float d = glm::distance(item->transform().position(), pos);
    if (d < best_dist) {
      best = item;
      best_dist = d;
    }
  }
  return best;
}

}  // namespace Quarrow
