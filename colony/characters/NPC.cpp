/*
 * Makes NPC objects from definitions or from saved records and carries their place, orders and
 * walk across saves. The Create overloads go through Make, which gives a new object a runtime id
 * and writes its records; Spawn rebuilds an object from such records under its old id. Both end in
 * Prepare, which ties object, definition and id together. BeforeSave and AfterLoad then move
 * orders between the Character and the NPC record, and the searches walk npc_list, which OnCreate
 * and OnRemove keep.
 */
#include "colony/characters/NPC.h"

#include <algorithm>

#include "colony/characters/Character.h"
#include "colony/content/ActionBasic.h"
#include "colony/content/ItemData.h"
#include "colony/core/ColonyKinds.h"
#include "colony/core/SceneNav.h"
#include "colony/core/UniqueID.h"
#include "colony/state/SaveData.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(NPC, "NPC");

engine::PerWorld<std::vector<NPC*>> NPC::npc_list;

QUARROW_COLONY_KIND(NPC) {
  ColonyKinds::AddDefault(ColonyKinds::Respawn<SaveNPCData>(
      "npcs", StartOrder::kNPCs, [](SaveData& save) { return &save.npcs; },
      [](const std::string& uid, const std::shared_ptr<SaveNPCData>& record) -> engine::GameObject* {
        NPC* npc = NPC::Spawn(uid, record);
        return npc ? &npc->gameObject() : nullptr;
      }));
  ColonyKinds::AddDefaultCreator<NPCData>([](const std::shared_ptr<CSData>& data, const glm::vec3& pos,
                                             const std::optional<glm::quat>& rot) -> engine::GameObject* {
    auto kind = std::static_pointer_cast<NPCData>(data);
    NPC* made = rot ? NPC::Create(kind, pos, *rot) : NPC::Create(kind, pos);
    return made ? &made->gameObject() : nullptr;
  });
}

namespace {

bool HasTemplate(const std::shared_ptr<NPCData>& data) {
  if (!data) return false;
  if (data->template_.empty()) {
    engine::Log::Warning("NPC " + data->id + " has no template to create");
    return false;
  }
  return true;
}

// A template may lack the component or its id; both are added so every NPC has its records.
NPC* Prepare(engine::GameObject& object, const std::shared_ptr<NPCData>& data, const std::string& uid) {
  NPC* npc = object.GetComponent<NPC>();
  if (!npc) npc = object.AddComponent<NPC>();
  npc->data = data;
  UniqueID* id = object.GetComponent<UniqueID>();
  if (!id) id = object.AddComponent<UniqueID>();
  // Make passes a fresh runtime id here and Spawn the saved one, under which the existing records
  // are found again.
  id->SetUID(uid);
  return npc;
}

// Gives null when there is no world, definition, template or object. Without a SaveData or an id
// the NPC is still made and returned, only without records.
NPC* Make(const std::shared_ptr<NPCData>& data, const glm::vec3& pos, const std::optional<glm::quat>& rot) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world || !HasTemplate(data)) return nullptr;
  engine::GameObject* object = nullptr;
  if (rot) {
    object = world->Instantiate(data->template_, pos, *rot);
  } else {
    // The template's own rotation, placed before its creation steps run.
    engine::GameObject* holder = world->CreateObject("NPC holder");
    // Under the inactive holder the copy's creation steps wait, which leaves time to set the
    // position while the rotation stays the template's.
    holder->SetActive(false);
    object = world->Instantiate(data->template_, holder);
    if (object) {
      object->transform().SetPosition(pos);
      // Has to come before the holder is destroyed, or the new object would go with it.
      object->SetParent(nullptr);
    }
    world->DestroyImmediate(holder);
  }
  if (!object) return nullptr;
  NPC* npc = Prepare(*object, data, UniqueID::NewRuntimeID());
  SaveData* save = SaveData::Get();
  const UniqueID* id = npc->UID();
  if (save && id && id->HasUID()) {
    const std::string scene = SceneNav::GetCurrentScene();
    std::shared_ptr<SaveCharacterData> character = save->GetCharacter(id->uid);
    character->scene = scene;
    character->pos = Vector3Data(pos);
    character->rot = QuaternionData(object->transform().rotation());
    std::shared_ptr<SaveNPCData> record = save->GetNPC(id->uid);
    record->id = data->id;
    record->scene = scene;
    // Marks the record for re-creation at scene start. BeforeSave also writes records for NPCs
    // placed by the scene's author, but does not set this mark.
    record->spawned = true;
  }
  return npc;
}

}  // namespace

void NPC::OnCreate() {
  CSObject::OnCreate();
  npc_list.push_back(this);
  uid_.Reset(GetComponent<UniqueID>());
}

void NPC::OnRemove() {
  std::erase(npc_list.value(), this);
  CSObject::OnRemove();
}

// OnCreate can run before Prepare has added the UniqueID; the reference is then empty and the
// component is looked up on each call.
UniqueID* NPC::UID() const { return uid_ ? uid_.get() : GetComponent<UniqueID>(); }

std::shared_ptr<SaveNPCData> NPC::SData() const {
  const UniqueID* id = UID();
  SaveData* save = SaveData::Get();
  if (!id || !id->HasUID() || !save) return nullptr;
  return save->GetNPC(id->uid);
}

void NPC::BeforeSave(const std::string&) {
  const UniqueID* id = UID();
  SaveData* save = SaveData::Get();
  if (!id || !id->HasUID() || !save) return;
  std::shared_ptr<SaveCharacterData> character = save->GetCharacter(id->uid);
  character->scene = SceneNav::GetCurrentScene();
  character->pos = Vector3Data(transform().position());
  character->rot = QuaternionData(transform().rotation());
  std::shared_ptr<SaveNPCData> record = SData();  // every NPC has its record, also one the scene's author placed
  const Character* walker = GetComponent<Character>();
  if (!walker) return;
  // Emptied first, so that a second save replaces the list instead of adding to it.
  record->orders.clear();
  auto store = [&record](const CharacterOrder& order) {
    SaveCharacterOrder saved;
    saved.action = order.action ? order.action->id : "";
    const Interactable* target = order.target.get();
    saved.target = target ? target->UID() : "";
    saved.tpos = Vector3Data(order.pos);
    saved.auto_ = order.automatic;
    record->orders.push_back(saved);
  };
  // The current order goes first and the queue after it, so that AfterLoad hands them back in the
  // same sequence.
  if (walker->GetOrder()) store(*walker->GetOrder());
  for (const CharacterOrder& order : walker->GetActionQueue()) store(order);
  record->tpos = Vector3Data(walker->move_target);
}

void NPC::AfterLoad() {
  // Without a character nothing walks or takes orders: the record keeps them for the next save.
  Character* walker = GetComponent<Character>();
  const UniqueID* id = UID();
  SaveData* save = SaveData::Get();
  // HasNPC is asked before GetNPC, so an NPC without a record is left as it is.
  if (!walker || !id || !id->HasUID() || !save || !save->HasNPC(id->uid)) return;
  std::shared_ptr<SaveNPCData> record = save->GetNPC(id->uid);
  if (record->scene != SceneNav::GetCurrentScene()) return;
  if (!record->orders.empty()) {
    for (const SaveCharacterOrder& saved : record->orders)
      walker->OrderNext(ActionBasic::Get(saved.action), Interactable::Get(saved.target), false);
    // The Character holds the orders from here on, and BeforeSave writes them anew. The walk to
    // `tpos` below is tried only when no orders were saved and the Character is idle.
    record->orders.clear();
  } else if (walker->IsIdle() && glm::distance(walker->transform().position(), record->tpos.ToVector()) > 0.5f) {
    // Reached only with more than 0.5 units left: an NPC saved 0.3 from its target stays put, one
    // saved 3 away walks on.
    walker->MoveTo(record->tpos.ToVector());
  }
}

// ---- static

NPC* NPC::Create(const std::shared_ptr<NPCData>& data, const glm::vec3& pos) { return Make(data, pos, std::nullopt); }

NPC* NPC::Create(const std::shared_ptr<NPCData>& data, const glm::vec3& pos, const glm::quat& rot) {
  return Make(data, pos, rot);
}

NPC* NPC::Create(const std::shared_ptr<CraftGroupData>& data, const glm::vec3& pos, const glm::quat& rot) {
  auto kind = std::dynamic_pointer_cast<NPCData>(CraftGroupData::ResolveRandom(data));
  return kind ? Make(kind, pos, rot) : nullptr;
}

NPC* NPC::Spawn(const std::string& uid, const std::shared_ptr<SaveNPCData>& record) {
  engine::World* world = engine::World::CurrentOrNull();
  SaveData* save = SaveData::Get();
  if (!world || !save || !record) return nullptr;
  std::shared_ptr<NPCData> kind = NPCData::Get(record->id);
  const std::shared_ptr<SaveCharacterData>* character = save->characters.Find(uid);
  if (!kind || !character || !*character || record->scene != SceneNav::GetCurrentScene() || !HasTemplate(kind))
    return nullptr;
  engine::GameObject* object =
      world->Instantiate(kind->template_, (*character)->pos.ToVector(), (*character)->rot.ToRotation());
  if (!object) return nullptr;
  return Prepare(*object, kind, uid);
}

// Compares definitions by address, not by id; a null `data` finds the first NPC without a
// definition.
NPC* NPC::Get(const NPCData* data) {
  for (NPC* npc : npc_list)
    if (npc->data.get() == data) return npc;
  return nullptr;
}

std::vector<NPC*> NPC::GetAllGroup(const GroupData* group) {
  std::vector<NPC*> out;
  for (NPC* npc : npc_list) {
    const Selectable* select = npc->GetComponent<Selectable>();
    if (!group || (npc->data && npc->data->HasGroup(group)) || (select && select->HasGroup(group)))
      out.push_back(npc);
  }
  return out;
}

}  // namespace Quarrow
