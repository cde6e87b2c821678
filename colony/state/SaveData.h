#pragma once
// The world state: everything of a colony that outlives a scene or a restart. Exactly one record
// is current (held statically, so it survives scene changes); scene objects keep their persistent
// state in its entries, found by their unique id, and the save file is a snapshot of it.
//
// Getters of per-object records create the record on first access; look-ups of loose values
// return 0, "" or false when absent.
#include <memory>
#include <string>

#include "colony/state/AttributeValues.h"
#include "colony/state/DateTime.h"
#include "colony/state/Dictionary.h"
#include "colony/state/InventoryData.h"
#include "colony/state/SaveColonistData.h"
#include "colony/state/SaveEventData.h"
#include "colony/state/SaveObjectRecords.h"
#include "colony/state/SaveQuestData.h"

namespace Quarrow {

template <class T>
using RecordMap = Dictionary<std::string, std::shared_ptr<T>>;

class SaveData : public std::enable_shared_from_this<SaveData> {
 public:
  // Fields in declaration order; the save file writes them in this order.
  std::string filename;     // save name, without folder or extension
  std::string version;      // application version that made or last saved the record
  DateTime last_save;       // time of creation or of the last save
  std::string current_scene;  // scene the colony is in; Load opens it
  int world_seed = 0;       // 0: the world is not generated yet
  int day = 1;              // first day is 1
  float day_time = 6;       // hour of the day, 0 to below 24
  float play_time = 0;      // real seconds played; below 0.0001 means a new game
  float master_volume = 1;
  float music_volume = 1;
  float sfx_volume = 1;
  std::shared_ptr<Events::SaveEventData> event_data;
  std::shared_ptr<SaveQuestData> quest_data;
  Dictionary<std::string, int> unique_ints;
  Dictionary<std::string, float> unique_floats;
  Dictionary<std::string, std::string> unique_strings;
  Dictionary<std::string, int> removed_ids;  // removed for good when > 0
  Dictionary<std::string, int> hidden_ids;   // hidden when > 0
  RecordMap<SaveSpawnedData> spawned_objects;
  RecordMap<SaveCharacterData> characters;
  RecordMap<SaveColonistData> colonists;
  RecordMap<SaveNPCData> npcs;
  RecordMap<SaveZoneData> zones;
  RecordMap<SaveConstructionData> buildings;
  RecordMap<SaveItemData> items;
  RecordMap<InventoryData> inventories;  // by owner id; the colony-wide one under "_GLOBAL_"
  AttributeValues attributes;            // colony-wide attributes
  Dictionary<std::string, float> tech_progress;  // while researching
  Dictionary<std::string, int> tech_completed;   // completed level

  static constexpr const char* kGlobalInventory = "_GLOBAL_";

  // A record without name or collections (what the file reader fills in).
  SaveData() = default;
  // A fresh world state under `name`: day 1 at 6 in the morning, nothing played.
  explicit SaveData(const std::string& name);

  // --- the current world state

  static SaveData* Get();
  static std::shared_ptr<SaveData> GetShared();
  // The file name the world state was read from, created for, or last saved to.
  static const std::string& FileLoaded();
  // The last save's name, or "player" when none was stored or the stored one is not usable.
  static std::string GetLastSave();
  static bool HasLastSave();
  static bool HasSave(const std::string& filename);
  static bool IsLoaded();
  static SaveData* NewGame();
  // A fresh world state in memory; nothing is written.
  static SaveData* NewGame(const std::string& filename);
  // The record in memory when it is already `filename`, else the file's record, else none.
  static SaveData* Load(const std::string& filename);
  static SaveData* LoadLast();
  // The world state in memory, whatever its name; else the file's; else a fresh one.
  static SaveData* AutoLoad(const std::string& filename);
  // Makes `data` current under `filename` and writes it; false when nothing could be written
  // (the last-save name then stays as it was).
  static bool Save(const std::string& filename, std::shared_ptr<SaveData> data);
  static void Unload();
  static void Delete(const std::string& filename);

  // --- this record

  bool Save();
  bool IsNewGame() const { return play_time < 0.0001f; }
  bool IsWorldGenerated() const { return world_seed != 0; }
  bool IsVersionValid() const;
  // Completes a record that lacks members (written by an older build): fills absent collections.
  void FixData();

  std::shared_ptr<SaveSpawnedData> GetSpawnedObject(const std::string& uid);
  bool HasSpawnedObject(const std::string& uid) const { return spawned_objects.Contains(uid); }
  void RemoveSpawnedObject(const std::string& uid) { spawned_objects.Remove(uid); }
  std::shared_ptr<SaveCharacterData> GetCharacter(const std::string& uid);
  bool HasCharacter(const std::string& uid) const { return characters.Contains(uid); }
  void RemoveCharacter(const std::string& uid) { characters.Remove(uid); }
  std::shared_ptr<SaveColonistData> GetColonist(const std::string& uid);
  bool HasColonist(const std::string& uid) const { return colonists.Contains(uid); }
  void RemoveColonist(const std::string& uid) { colonists.Remove(uid); }
  std::shared_ptr<SaveNPCData> GetNPC(const std::string& uid);
  bool HasNPC(const std::string& uid) const { return npcs.Contains(uid); }
  void RemoveNPC(const std::string& uid) { npcs.Remove(uid); }
  std::shared_ptr<SaveZoneData> GetZone(const std::string& uid);
  bool HasZone(const std::string& uid) const { return zones.Contains(uid); }
  void RemoveZone(const std::string& uid) { zones.Remove(uid); }
  // A fresh building counts as built and paid.
  std::shared_ptr<SaveConstructionData> GetBuilding(const std::string& uid);
  bool HasBuilding(const std::string& uid) const { return buildings.Contains(uid); }
  void RemoveBuilding(const std::string& uid) { buildings.Remove(uid); }
  std::shared_ptr<SaveItemData> GetItem(const std::string& uid);
  bool HasItem(const std::string& uid) const { return items.Contains(uid); }
  void RemoveItem(const std::string& uid) { items.Remove(uid); }
  std::shared_ptr<InventoryData> GetInventory(const std::string& uid);
  bool HasInventory(const std::string& uid) const { return inventories.Contains(uid); }
  std::shared_ptr<InventoryData> GetGlobalInventory() { return GetInventory(kGlobalInventory); }
  // Forgets the object's records for good (colonist, NPC, inventory entries and custom values stay).
  void RemoveAll(const std::string& uid);

  void RemoveObject(const std::string& uid);
  bool IsObjectRemoved(const std::string& uid) const { return removed_ids.GetOr(uid, 0) > 0; }
  void ClearRemovedObject(const std::string& uid) { removed_ids.Remove(uid); }
  void HideObject(const std::string& uid);
  bool IsObjectHidden(const std::string& uid) const { return hidden_ids.GetOr(uid, 0) > 0; }
  void ClearHiddenObject(const std::string& uid) { hidden_ids.Remove(uid); }

  // Custom values; an empty key is ignored by the setters.
  void SetCustomInt(const std::string& unique_id, int val);
  int GetCustomInt(const std::string& unique_id) const { return unique_ints.GetOr(unique_id, 0); }
  bool HasCustomInt(const std::string& unique_id) const { return unique_ints.Contains(unique_id); }
  void RemoveCustomInt(const std::string& unique_id) { unique_ints.Remove(unique_id); }
  void SetCustomFloat(const std::string& unique_id, float val);
  float GetCustomFloat(const std::string& unique_id) const { return unique_floats.GetOr(unique_id, 0.0f); }
  bool HasCustomFloat(const std::string& unique_id) const { return unique_floats.Contains(unique_id); }
  void RemoveCustomFloat(const std::string& unique_id) { unique_floats.Remove(unique_id); }
  void SetCustomString(const std::string& unique_id, const std::string& val);
  std::string GetCustomString(const std::string& unique_id) const { return unique_strings.GetOr(unique_id, ""); }
  bool HasCustomString(const std::string& unique_id) const { return unique_strings.Contains(unique_id); }
  void RemoveCustomString(const std::string& unique_id) { unique_strings.Remove(unique_id); }
  void RemoveAllCustom(const std::string& unique_id);

  // Technology progress and levels.
  void AddTechProgress(const std::string& id, float value) { tech_progress.Set(id, tech_progress.GetOr(id, 0.0f) + value); }
  void SetTechProgress(const std::string& id, float value) { tech_progress.Set(id, value); }
  void RemoveTechProgress(const std::string& id) { tech_progress.Remove(id); }
  float GetTechProgress(const std::string& id) const { return tech_progress.GetOr(id, 0.0f); }
  bool HasTechProgress(const std::string& id) const { return tech_progress.Contains(id); }
  void CompleteTech(const std::string& id, int level) { tech_completed.Set(id, level); }
  int GetTechLevel(const std::string& id) const { return tech_completed.GetOr(id, 0); }
  bool IsTechCompleted(const std::string& id) const { return GetTechLevel(id) > 0; }

  // Colony-wide attributes.
  bool HasAttribute(AttributeType type) const { return Attributes::Has(attributes, type); }
  float GetAttributeValue(AttributeType type) const { return Attributes::Get(attributes, type); }
  void SetAttributeValue(AttributeType type, float value) { Attributes::Set(attributes, type, value); }
  void SetAttributeValue(AttributeType type, float value, float max) { Attributes::Set(attributes, type, value, max); }
  void AddAttributeValue(AttributeType type, float value) { Attributes::Add(attributes, type, value); }
  void AddAttributeValue(AttributeType type, float value, float max) { Attributes::Add(attributes, type, value, max); }
};

}  // namespace Quarrow
