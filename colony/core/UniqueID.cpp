/*
 * Gives objects a text id, keeps the table that finds them by it, and stores their loose values in
 * the world state under keys derived from it. Ids enter the table on creation or through SetUID
 * and leave it on removal. New run-time ids are checked against both the live table and the saved
 * records, so a fresh object does not inherit data left by another. Value access goes through
 * GetSubUID, whose cache must be emptied whenever the id changes.
 */
#include "colony/core/UniqueID.h"

#include "colony/state/SaveData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Random.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(UniqueID, "UniqueID");

engine::PerWorld<std::unordered_map<std::string, engine::Ref<UniqueID>>> UniqueID::dict_id;

void UniqueID::Register() {
  // A later registration of the same id replaces the earlier one, which is why Unregister checks
  // who holds the entry.
  if (!uid.empty()) dict_id[uid] = engine::Ref<UniqueID>(this);
}

void UniqueID::OnCreate() { Register(); }

void UniqueID::OnFirstFrame() {
  if (uid.empty()) {
    // Only objects present when the game starts are authored ones; later ones get ids on creation.
    if (engine::Time::realtimeSinceStartup() < 0.1f)
      engine::Log::Warning("UID is empty on " + gameObject().name() +
                           ". Make sure to generate UIDs with Quarrow->Generate UID");
    return;
  }
  // Hiding is kept in the world state, not in the scene, so it has to be applied again each time
  // the object starts.
  if (SaveData* save = SaveData::Get(); save && save->IsObjectHidden(uid)) gameObject().SetActive(false);
}

// A grown colonist takes over its child's id before the child goes: the registration is only this
// object's to drop while it still points here.
void UniqueID::Unregister() {
  if (uid.empty()) return;
  auto it = dict_id.find(uid);
  // An entry whose holder no longer exists is dropped too; one that points to another live object
  // is left alone.
  if (it != dict_id.end() && (!it->second || it->second.get() == this)) dict_id.erase(it);
}

void UniqueID::OnRemove() { Unregister(); }

// The old entry goes before uid is overwritten, as its key would be lost. Cached sub-ids were
// built from the old id and are cleared, or values would still be written under it. Values already
// stored under the old id are not moved.
void UniqueID::SetUID(const std::string& new_uid) {
  if (!uid.empty()) dict_id.erase(uid);
  uid = new_uid;
  Register();
  sub_dict.clear();
}

void UniqueID::GenerateUID() { SetUID(NewRuntimeID(uid_prefix)); }

namespace {

// For the stem "ab1_" the key "ab1_hp" matches, while "ab12_hp" does not because the underscore is
// part of the stem. The key must be longer than the stem, so "ab1_" alone does not count.
template <class Map>
bool HasSubIdKey(const Map& values, const std::string& stem) {
  for (const auto& entry : values)
    if (entry.first.size() > stem.size() && entry.first.compare(0, stem.size(), stem) == 0) return true;
  return false;
}

}  // namespace

// An empty id counts as taken, so it is never handed out. Without a world state only the live
// table can be checked.
bool UniqueID::IsIdTaken(const std::string& id) {
  if (id.empty() || dict_id.count(id) > 0) return true;
  const SaveData* save = SaveData::Get();
  if (!save) return false;
  if (save->spawned_objects.Contains(id) || save->characters.Contains(id) || save->colonists.Contains(id) ||
      save->npcs.Contains(id) || save->zones.Contains(id) || save->buildings.Contains(id) ||
      save->items.Contains(id) || save->inventories.Contains(id) || save->removed_ids.Contains(id) ||
      save->hidden_ids.Contains(id))
    return true;
  // Values an earlier holder left under its sub-ids would be taken for the new object's own.
  const std::string stem = id + "_";
  return HasSubIdKey(save->unique_ints, stem) || HasSubIdKey(save->unique_floats, stem) ||
         HasSubIdKey(save->unique_strings, stem);
}

std::string UniqueID::NewRuntimeID(const std::string& prefix) {
  std::string fresh;
  // Draws again until the id is free. The result is not reserved: it counts as taken only once an
  // object registers it or the world state holds it.
  do {
    fresh = prefix + GenerateUniqueID(11, 17, IdRandom());
  } while (IsIdTaken(fresh));
  return fresh;
}

// Only writes the field: unlike GenerateUID it neither checks that the id is free nor registers
// it.
void UniqueID::GenerateUIDEditor() { uid = uid_prefix + GenerateUniqueID(11, 17); }

// With uid "bed7" and tag "hp" the key is "bed7_hp". While uid is empty the result is "" and is
// not cached, so the tag gets its proper key once an id is set.
std::string UniqueID::GetSubUID(const std::string& sub_tag) {
  if (auto it = sub_dict.find(sub_tag); it != sub_dict.end()) return it->second;
  if (uid.empty()) return "";
  std::string sub = uid + "_" + sub_tag;
  sub_dict[sub_tag] = sub;
  return sub;
}

void UniqueID::SetString(const std::string& sub_tag, const std::string& value) {
  if (SaveData* save = SaveData::Get()) save->SetCustomString(GetSubUID(sub_tag), value);
}

// Returns "" when there is no world state, which looks the same as a stored ""; HasString tells
// them apart. The int and float getters likewise return 0.
std::string UniqueID::GetString(const std::string& sub_tag) {
  SaveData* save = SaveData::Get();
  return save ? save->GetCustomString(GetSubUID(sub_tag)) : std::string();
}

bool UniqueID::HasString(const std::string& sub_tag) {
  SaveData* save = SaveData::Get();
  return save && save->HasCustomString(GetSubUID(sub_tag));
}

void UniqueID::SetInt(const std::string& sub_tag, int value) {
  if (SaveData* save = SaveData::Get()) save->SetCustomInt(GetSubUID(sub_tag), value);
}

int UniqueID::GetInt(const std::string& sub_tag) {
  SaveData* save = SaveData::Get();
  return save ? save->GetCustomInt(GetSubUID(sub_tag)) : 0;
}

bool UniqueID::HasInt(const std::string& sub_tag) {
  SaveData* save = SaveData::Get();
  return save && save->HasCustomInt(GetSubUID(sub_tag));
}

void UniqueID::SetFloat(const std::string& sub_tag, float value) {
  if (SaveData* save = SaveData::Get()) save->SetCustomFloat(GetSubUID(sub_tag), value);
}

float UniqueID::GetFloat(const std::string& sub_tag) {
  SaveData* save = SaveData::Get();
  return save ? save->GetCustomFloat(GetSubUID(sub_tag)) : 0.0f;
}

bool UniqueID::HasFloat(const std::string& sub_tag) {
  SaveData* save = SaveData::Get();
  return save && save->HasCustomFloat(GetSubUID(sub_tag));
}

// The three value kinds are stored separately under the same key, so a tag is cleared from each of
// them.
void UniqueID::RemoveSubUID(const std::string& sub_tag) {
  SaveData* save = SaveData::Get();
  if (!save) return;
  const std::string sub = GetSubUID(sub_tag);
  save->RemoveCustomString(sub);
  save->RemoveCustomFloat(sub);
  save->RemoveCustomInt(sub);
}

void UniqueID::RemoveAllSubUIDs() {
  if (SaveData* save = SaveData::Get())
    for (const auto& [tag, sub] : sub_dict) {
      save->RemoveCustomString(sub);
      save->RemoveCustomFloat(sub);
      save->RemoveCustomInt(sub);
    }
  // The cache is emptied even without a world state; GetSubUID rebuilds keys on demand.
  sub_dict.clear();
}

// The record is what makes OnFirstFrame switch the object off again after a load; Show has to
// clear it for the same reason.
void UniqueID::Hide() {
  if (SaveData* save = SaveData::Get()) save->HideObject(uid);
  gameObject().SetActive(false);
}

void UniqueID::Show() {
  if (SaveData* save = SaveData::Get()) save->ClearHiddenObject(uid);
  gameObject().SetActive(true);
}

// Tells only whether the id has an entry. GetByID can still return null for it, when the object
// that registered it is gone.
bool UniqueID::HasID(const std::string& id) { return dict_id.count(id) > 0; }

engine::GameObject* UniqueID::GetByID(const std::string& id) {
  auto it = dict_id.find(id);
  if (it == dict_id.end()) return nullptr;
  UniqueID* holder = it->second.get();
  return holder ? &holder->gameObject() : nullptr;
}

}  // namespace Quarrow
