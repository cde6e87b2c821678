#pragma once
// The bunker-days save, as JSON under the preference key "SaveData". Members are written in the
// order declared here and matched by name when read: never rename one.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

struct CharacterData {
  std::string characterName;
  float health = 0;
  float hunger = 0;
  float thirst = 0;
  bool isSick = false;
  bool isDead = false;
  bool isInExpedition = false;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    t.Field("characterName", &CharacterData::characterName);
    t.Field("health", &CharacterData::health);
    t.Field("hunger", &CharacterData::hunger);
    t.Field("thirst", &CharacterData::thirst);
    t.Field("isSick", &CharacterData::isSick);
    t.Field("isDead", &CharacterData::isDead);
    t.Field("isInExpedition", &CharacterData::isInExpedition);
  }
};

struct ScenarioData {
  int32_t currentDay = 0;
  std::string resultText;  // the result label's text

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    t.Field("currentDay", &ScenarioData::currentDay);
    t.Field("resultText", &ScenarioData::resultText);
  }
};

// Not the colony's world-state controller of the same name: the whole bunker-days game.
struct GameData {
  int32_t currentDay = 0;
  std::vector<CharacterData> charactersData;  // in the order of the day manager's family
  ScenarioData scenarioData;
  int32_t foodCount = 0;      // filled food slots
  int32_t waterCount = 0;
  int32_t firstAidCount = 0;  // 0 or 1

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    t.Field("currentDay", &GameData::currentDay);
    t.Field("charactersData", &GameData::charactersData);
    t.Field("scenarioData", &GameData::scenarioData);
    t.Field("foodCount", &GameData::foodCount);
    t.Field("waterCount", &GameData::waterCount);
    t.Field("firstAidCount", &GameData::firstAidCount);
  }
};
