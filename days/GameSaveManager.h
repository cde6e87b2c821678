#pragma once
// The bunker-days save: the day, the family, the last result text and the shelf counts of food,
// water and first aid, as one JSON text under the preference key "SaveData" (GameSaveRecord.h).
// One instance is kept across scene changes; a later one removes its own object. When the scene
// "Bunker" loads, before its first-frame steps, the live instance applies the save to it.
//
// Applying reconciles the shelves to the saved counts (adding no more than the row can hold) and
// sets the members in family order over the shorter of the two lists. A save that does not parse
// is treated as no save: "No save data found", and the scene keeps its authored state. Names,
// status words, looks and the zero-health day count are not restored.
#include <vector>

#include "days/GameSaveRecord.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

class Bunker;
class Character;
class DayManager;
class ScenarioManager;

class GameSaveManager : public engine::Component {
 public:
  static constexpr const char* kSaveKey = "SaveData";
  static constexpr const char* kScene = "Bunker";
  static engine::PerWorld<engine::Ref<GameSaveManager>> instance;

  GameData gameData;  // the last saved or loaded game

  void SaveGame(DayManager* dayManager, const std::vector<Character*>& characters, ScenarioManager* scenarioManager,
                Bunker* bunker);
  void LoadGame(DayManager* dayManager, const std::vector<Character*>& characters, ScenarioManager* scenarioManager,
                Bunker* bunker);

  // The stored save; false when there is none or it does not read as a save.
  static bool ReadSave(GameData& out);

  void OnCreate() override;
  void OnRemove() override;
  void OnSceneLoaded(const std::string& scene) override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
  }
};
