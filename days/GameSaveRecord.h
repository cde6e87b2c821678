#pragma once
// The bunker-days save, as JSON under the preference key "SaveData" (GameSaveCodec.h writes and
// reads it). Members are written in the order declared here and matched by name when read: never
// rename one. The ranges below hold on load and on write; the defaults are what a family member's
// value that does not read gets.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

struct CharacterData {
  static constexpr float kMinValue = 0, kMaxValue = 100;  // health, hunger and thirst

  std::string characterName;
  // A family member's authored start, so a value that does not read leaves a healthy member.
  float health = 100;
  float hunger = 100;
  float thirst = 100;
  bool isSick = false;
  bool isDead = false;
  bool isInExpedition = false;
};

struct ScenarioData {
  int32_t currentDay = 1;
  std::string resultText;  // the result label's text
};

// Not the colony's world-state controller of the same name: the whole bunker-days game.
struct GameData {
  static constexpr int32_t kFirstDay = 1;
  static constexpr int32_t kLastDay = std::numeric_limits<int32_t>::max();  // the counter stays there
  static constexpr int32_t kMaxCount = std::numeric_limits<int32_t>::max();  // food and water
  static constexpr int32_t kMaxFirstAid = 1;

  int32_t currentDay = kFirstDay;
  std::vector<CharacterData> charactersData;  // in the order of the day manager's family
  ScenarioData scenarioData;
  int32_t foodCount = 0;      // filled food slots
  int32_t waterCount = 0;
  int32_t firstAidCount = 0;  // 0 or 1
};
