#pragma once
// The bunker-days save: the day, the family, the last result text and the shelf counts of food,
// water and first aid, as one JSON text under the preference key "SaveData" (GameSaveRecord.h).
// One instance is kept across scene changes; a later one removes its own object. When the scene
// "Bunker" loads, before its first-frame steps, the live instance applies the save to it.
//
// Applying reconciles the shelves to the saved counts (adding no more than the row can hold) and
// sets the members in family order over the shorter of the two lists. Names, status words, looks
// and the zero-health day count are not restored.
//
// Days of play are never lost to a bad save:
// - the save is read member by member (GameSaveCodec.h): a number out of range is clamped, a value
//   of the wrong kind is not applied, with a warning each, and the rest of the save applies;
// - every save keeps the one it replaces under "SaveData.previous" (written in the same flush);
// - a save that is not one whole JSON object is copied, as it is, to "SaveData.unreadable-N" (the
//   first free N) with an error line; then the previous save is applied when it reads, else what
//   the damaged one still holds; whichever is applied becomes "SaveData", so the day manager's
//   second application and the next launch read the same. With neither: "No save data found", and
//   "SaveData" is removed (its copy stays). A missing "SaveData" (a new game) never falls back.
// - a save that could not be written ("Game not saved") is reported as failed (SaveGame's result).
#include <string>
#include <vector>

#include "days/GameSaveCodec.h"
#include "days/GameSaveRecord.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

class Bunker;
class Character;
class DayClock;
class ScenarioManager;

class GameSaveManager : public engine::Component {
 public:
  static constexpr const char* kSaveKey = "SaveData";
  static constexpr const char* kPreviousKey = "SaveData.previous";
  static constexpr const char* kUnreadablePrefix = "SaveData.unreadable-";
  static constexpr const char* kScene = "Bunker";
  static engine::PerWorld<engine::Ref<GameSaveManager>> instance;

  GameData gameData;  // the last saved or loaded game

  // False when the save could not be written (the preference store did not flush).
  bool SaveGame(DayClock* dayManager, const std::vector<Character*>& characters, ScenarioManager* scenarioManager,
                Bunker* bunker);
  void LoadGame(DayClock* dayManager, const std::vector<Character*>& characters, ScenarioManager* scenarioManager,
                Bunker* bunker);

  // The stored save, after the recovery above; false when there is none to apply.
  static bool ReadSave(GameData& out, GameSavePresence* present = nullptr);

  void OnCreate() override;
  void OnRemove() override;
  void OnSceneLoaded(const std::string& scene) override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
  }
};
