#pragma once
// The per-object records of the world state, each stored under the object's unique id.
// `id` is the content id the object was made from, `scene` the scene it lives in, and `spawned`
// marks an object created at run time, which the colony scene re-creates at start.
#include <string>
#include <vector>

#include "colony/state/QuaternionData.h"
#include "colony/state/SaveCharacterOrder.h"
#include "colony/state/Vector3Data.h"

namespace Quarrow {

// A generic run-time object.
struct SaveSpawnedData {
  std::string id;
  std::string scene;
  Vector3Data pos;
  QuaternionData rot;
  bool spawned = false;

  bool operator==(const SaveSpawnedData&) const = default;
};

// Scene, position and rotation of every character, colonists and NPCs included (their own
// records live in `colonists` / `npcs`, and this one keeps `spawned` false).
struct SaveCharacterData {
  std::string id;  // set for plain characters only
  std::string scene;
  Vector3Data pos;
  QuaternionData rot;
  int xp = 0;    // kept for the file; nothing uses it
  int gold = 0;  // kept for the file; nothing uses it
  bool spawned = false;

  bool operator==(const SaveCharacterData&) const = default;
};

struct SaveZoneData {
  std::string scene;
  Vector3Data pos;  // centre
  float size = 0;
  bool spawned = false;

  bool operator==(const SaveZoneData&) const = default;
};

// A building or construction site.
struct SaveConstructionData {
  std::string id;
  std::string scene;
  Vector3Data pos;
  QuaternionData rot;
  bool spawned = false;
  bool built = true;
  bool paid = true;
  float build_progress = 0;
  std::string upgraded_from;  // unique id of the building this one replaced
  bool isOccupied = false;    // the building slot it stands on is taken

  bool operator==(const SaveConstructionData&) const = default;
};

// An item lying in the world.
struct SaveItemData {
  std::string id;
  std::string scene;
  Vector3Data pos;
  int quantity = 0;
  bool spawned = false;

  bool operator==(const SaveItemData&) const = default;
};

struct SaveNPCData {
  std::string id;
  std::string scene;
  bool spawned = false;
  Vector3Data tpos;                       // movement target at the time of the save
  std::vector<SaveCharacterOrder> orders;  // the current order, then the queued ones

  bool operator==(const SaveNPCData&) const = default;
};

}  // namespace Quarrow
