#pragma once
// The steps of the colony's scene start that belong to other parts of the game. Each owner
// installs its step here when its code exists (the building kind its Spawn, the house run its
// carry-over, ...); a step nobody installed is skipped.
#include <functional>
#include <memory>
#include <string>

#include "colony/state/InventoryData.h"
#include "colony/state/SaveColonistData.h"
#include "colony/state/SaveObjectRecords.h"

namespace engine {
class GameObject;
}

namespace Quarrow {

struct TheGameHooks {
  // Re-creation of run-time objects from the world state: (unique id, record) -> the new object,
  // or nullptr when the kind or the scene does not match or the content no longer exists.
  template <class Record>
  using Spawn = std::function<engine::GameObject*(const std::string& uid, const std::shared_ptr<Record>& record)>;
  Spawn<SaveConstructionData> spawn_building;
  Spawn<SaveCharacterData> spawn_character;
  Spawn<SaveColonistData> spawn_colonist;
  Spawn<SaveNPCData> spawn_npc;
  Spawn<SaveSpawnedData> spawn_object;
  Spawn<SaveZoneData> spawn_zone;
  Spawn<SaveItemData> spawn_item;
  // Puts a live character (found by unique id) back at its saved place and stops it; false when
  // there is no such character.
  std::function<bool(const std::string& uid, const SaveCharacterData& record)> restore_character;

  std::function<void()> refresh_build_panel;
  // The goods carried over from the house run into the colony's global inventory ("NewBunker").
  std::function<void()> import_carried_goods;
  // Plays a clip of the playlist on the music channel, looping, at the given volume.
  std::function<void(const std::string& clip, float volume)> play_music;
  // Shows the black screen panel, fading (not instantly).
  std::function<void()> fade_to_black;

  static TheGameHooks& Get();
};

}  // namespace Quarrow
