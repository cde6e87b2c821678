/*
 * Holds the one current world state and the name it goes under, and moves it between memory and
 * the save files through SaveSystem. NewGame and Load replace the current record, AutoLoad does so
 * only when there is none, and Save makes the given record current before writing it. Records made
 * or loaded here pass through FixData before they are handed out, so their event and quest data
 * exist. The per-object getters share one helper that creates missing entries.
 */
#include "colony/state/SaveData.h"

#include "colony/state/SaveSystem.h"
#include "engine/platform/System.h"

namespace Quarrow {
namespace {

struct CurrentState {
  std::shared_ptr<SaveData> player_data;
  std::string file_loaded;
};

// Built on first use, so it is ready even for a call made during static initialisation.
CurrentState& Current() {
  static CurrentState state;
  return state;
}

// The map and the caller share the returned record, so changes made through it are in the next
// save without setting it again. Looking up an unknown id adds an entry; the Has methods test
// without adding one.
template <class T>
std::shared_ptr<T> GetOrCreate(RecordMap<T>& map, const std::string& uid) {
  if (std::shared_ptr<T>* found = map.Find(uid)) {
    // A file may hold an entry without a record; it reads as a fresh one.
    if (!*found) *found = std::make_shared<T>();
    return *found;
  }
  auto record = std::make_shared<T>();
  map.Set(uid, record);
  return record;
}

}  // namespace

SaveData::SaveData(const std::string& name)
    : filename(name),
      version(engine::ApplicationVersion()),
      last_save(DateTime::Now()),
      event_data(std::make_shared<Events::SaveEventData>()),
      quest_data(std::make_shared<SaveQuestData>()) {}

// The plain pointer is good only while something still owns the record; NewGame, Load, Delete or
// Unload can drop it. GetShared keeps the record alive past that, though it may no longer be the
// current one.
SaveData* SaveData::Get() { return Current().player_data.get(); }
std::shared_ptr<SaveData> SaveData::GetShared() { return Current().player_data; }
const std::string& SaveData::FileLoaded() { return Current().file_loaded; }

std::string SaveData::GetLastSave() {
  std::string name = SaveSystem::GetLastSave();
  // A stored name that cannot name a file (edited or damaged preferences) would make every later
  // save and load fail; start from the default save instead.
  if (!SaveSystem::IsValidFilename(name)) return "player";
  return name;
}

// When the stored name is rejected, this asks about the "player" file.
bool SaveData::HasLastSave() { return SaveSystem::DoesFileExist(GetLastSave()); }
bool SaveData::HasSave(const std::string& filename) { return SaveSystem::DoesFileExist(filename); }

bool SaveData::IsLoaded() { return Current().player_data && !Current().file_loaded.empty(); }

SaveData* SaveData::NewGame() { return NewGame(GetLastSave()); }

// Replaces the current record without saving it.
SaveData* SaveData::NewGame(const std::string& filename) {
  CurrentState& s = Current();
  s.file_loaded = filename;
  s.player_data = std::make_shared<SaveData>(filename);
  s.player_data->FixData();
  return s.player_data.get();
}

SaveData* SaveData::Load(const std::string& filename) {
  CurrentState& s = Current();
  // Asking again for the loaded name keeps the unsaved changes in memory instead of rereading the
  // file.
  if (s.player_data && s.file_loaded == filename) return s.player_data.get();
  // The former record is let go even when the read gives nothing, so the result can be null and
  // there is then no current record.
  s.player_data = SaveSystem::LoadFile(filename);
  if (s.player_data) {
    s.file_loaded = filename;
    s.player_data->FixData();
  }
  return s.player_data.get();
}

SaveData* SaveData::LoadLast() { return AutoLoad(GetLastSave()); }

// Each step runs only if the one before left no record, so the result is never null. With "a" in
// memory, AutoLoad("b") returns "a".
SaveData* SaveData::AutoLoad(const std::string& filename) {
  CurrentState& s = Current();
  if (!s.player_data) Load(filename);
  if (!s.player_data) NewGame(filename);
  return s.player_data.get();
}

// The record is stamped and made current before the write, so the file carries the new name, time
// and version. If the write fails, the record stays current under the new name and only the
// last-save name is left alone.
bool SaveData::Save(const std::string& filename, std::shared_ptr<SaveData> data) {
  if (!data || filename.empty()) return false;
  CurrentState& s = Current();
  data->filename = filename;
  data->last_save = DateTime::Now();
  data->version = engine::ApplicationVersion();
  s.file_loaded = filename;
  s.player_data = data;
  if (!SaveSystem::SaveFile(filename, *data)) return false;
  SaveSystem::SetLastSave(filename);
  return true;
}

void SaveData::Unload() {
  CurrentState& s = Current();
  s.file_loaded.clear();
  s.player_data.reset();
}

// Deleting the loaded save also swaps the current record for a fresh one under the same name, so
// the old state can't be written back by a later Save.
void SaveData::Delete(const std::string& filename) {
  CurrentState& s = Current();
  if (s.file_loaded == filename) {
    s.player_data = std::make_shared<SaveData>(filename);
    s.player_data->FixData();
  }
  SaveSystem::DeleteFile(filename);
}

bool SaveData::Save() {
  std::shared_ptr<SaveData> self = weak_from_this().lock();
  // A record that no one shares (made on the stack, say) is saved as a copy.
  if (!self) self = std::make_shared<SaveData>(*this);
  // Goes under the name of the loaded file, not this record's own filename, and makes this record
  // the current one. With nothing loaded the name is empty and the result is false.
  return Save(Current().file_loaded, self);
}

// An exact match; any other version, older or newer, counts as not valid.
bool SaveData::IsVersionValid() const { return version == engine::ApplicationVersion(); }

// Can be run again on a complete record: sub-records that exist are kept and only their own
// FixData runs.
void SaveData::FixData() {
  // The dictionaries are values and cannot be missing; the two sub-records can.
  if (!event_data) event_data = std::make_shared<Events::SaveEventData>();
  event_data->FixData();
  if (!quest_data) quest_data = std::make_shared<SaveQuestData>();
  quest_data->FixData();
}

std::shared_ptr<SaveSpawnedData> SaveData::GetSpawnedObject(const std::string& uid) { return GetOrCreate(spawned_objects, uid); }
std::shared_ptr<SaveCharacterData> SaveData::GetCharacter(const std::string& uid) { return GetOrCreate(characters, uid); }
std::shared_ptr<SaveColonistData> SaveData::GetColonist(const std::string& uid) { return GetOrCreate(colonists, uid); }
std::shared_ptr<SaveNPCData> SaveData::GetNPC(const std::string& uid) { return GetOrCreate(npcs, uid); }
std::shared_ptr<SaveZoneData> SaveData::GetZone(const std::string& uid) { return GetOrCreate(zones, uid); }
std::shared_ptr<SaveConstructionData> SaveData::GetBuilding(const std::string& uid) { return GetOrCreate(buildings, uid); }
std::shared_ptr<SaveItemData> SaveData::GetItem(const std::string& uid) { return GetOrCreate(items, uid); }
std::shared_ptr<InventoryData> SaveData::GetInventory(const std::string& uid) { return GetOrCreate(inventories, uid); }

// RemoveObject leaves a lasting mark in removed_ids, while the other calls just erase entries. A
// getter called later with this id would create a fresh record, but the id still counts as removed
// until ClearRemovedObject.
void SaveData::RemoveAll(const std::string& uid) {
  RemoveSpawnedObject(uid);
  RemoveObject(uid);
  RemoveItem(uid);
  RemoveBuilding(uid);
  RemoveZone(uid);
  RemoveCharacter(uid);
}

// An entry under the empty id would make every object without an id count as removed.
void SaveData::RemoveObject(const std::string& uid) {
  if (!uid.empty()) removed_ids.Set(uid, 1);
}

void SaveData::HideObject(const std::string& uid) {
  if (!uid.empty()) hidden_ids.Set(uid, 1);
}

void SaveData::SetCustomInt(const std::string& unique_id, int val) {
  if (!unique_id.empty()) unique_ints.Set(unique_id, val);
}

void SaveData::SetCustomFloat(const std::string& unique_id, float val) {
  if (!unique_id.empty()) unique_floats.Set(unique_id, val);
}

void SaveData::SetCustomString(const std::string& unique_id, const std::string& val) {
  if (!unique_id.empty()) unique_strings.Set(unique_id, val);
}

// One id can hold a text, a float and an int at once, since each kind has its own dictionary; all
// three are cleared.
void SaveData::RemoveAllCustom(const std::string& unique_id) {
  unique_strings.Remove(unique_id);
  unique_floats.Remove(unique_id);
  unique_ints.Remove(unique_id);
}

}  // namespace Quarrow
