#include "days/GameSaveManager.h"

#include <algorithm>

#include "days/Bunker.h"
#include "days/Character.h"
#include "days/DayManager.h"
#include "days/ScenarioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_TYPE(GameSaveManager, "GameSaveManager");

engine::PerWorld<engine::Ref<GameSaveManager>> GameSaveManager::instance;

void GameSaveManager::OnCreate() {
  if (instance && instance.get() != this) {
    gameObject().world().Destroy(&gameObject());
    return;
  }
  instance.Reset(this);
  gameObject().world().KeepAcrossLoads(&gameObject());
}

void GameSaveManager::OnRemove() {
  if (instance.get() == this) instance.Reset();
}

void GameSaveManager::OnSceneLoaded(const std::string& scene) {
  if (instance.get() != this || scene != kScene) return;
  engine::World& world = gameObject().world();
  DayManager* days = world.FindObjectOfType<DayManager>();
  std::vector<Character*> family = world.FindObjectsOfType<Character>(true);
  if (!days || family.empty()) return;
  LoadGame(days, family, world.FindObjectOfType<ScenarioManager>(), world.FindObjectOfType<Bunker>());
}

void GameSaveManager::SaveGame(DayManager* dayManager, const std::vector<Character*>& characters,
                               ScenarioManager* scenarioManager, Bunker* bunker) {
  engine::Log::Info("SaveGame called");
  GameData data;
  data.currentDay = dayManager ? dayManager->currentDay : 1;
  data.scenarioData.currentDay = data.currentDay;
  if (scenarioManager && scenarioManager->resultText) data.scenarioData.resultText = scenarioManager->resultText->text;
  if (bunker) {
    data.foodCount = bunker->CountFood();
    data.waterCount = bunker->CountWater();
    data.firstAidCount = bunker->CountFirstAid();
  }
  for (const Character* c : characters) {
    if (!c) continue;
    data.charactersData.push_back(
        {c->characterName, c->health, c->hunger, c->thirst, c->isSick, !c->isAlive, c->isInExpedition});
  }
  gameData = data;
  engine::Preferences::SetString(kSaveKey, engine::ToJson(data).dump());
  engine::Preferences::Flush();
  engine::Log::Info("Game Saved");
}

bool GameSaveManager::ReadSave(GameData& out) {
  if (!engine::Preferences::HasKey(kSaveKey)) return false;
  engine::Json json;
  std::string error;
  if (!engine::ParseJsonLimited(engine::Preferences::GetString(kSaveKey), json, error) || !json.is_object()) {
    engine::Log::Warning("The bunker-days save does not read: " + (error.empty() ? "not an object" : error));
    return false;
  }
  GameData data;
  if (!engine::FromJson(data, json, "the bunker-days save")) return false;
  out = std::move(data);
  return true;
}

namespace {

// Adds or removes units until the row holds `wanted`; never more adds than free slots, so a
// save with an absurd count cannot spin.
void Reconcile(Bunker& bunker, int have, int wanted, int freeSlots, void (Bunker::*add)(),
               void (Bunker::*removeMany)(int)) {
  const int d = wanted - have;
  if (d > 0)
    for (int i = std::min(d, freeSlots); i > 0; --i) (bunker.*add)();
  else if (d < 0)
    (bunker.*removeMany)(-d);
}

}  // namespace

void GameSaveManager::LoadGame(DayManager* dayManager, const std::vector<Character*>& characters,
                               ScenarioManager* scenarioManager, Bunker* bunker) {
  engine::Log::Info("LoadGame called");
  GameData data;
  if (!ReadSave(data)) {
    engine::Log::Info("No save data found");
    return;
  }
  gameData = data;
  if (dayManager) {
    dayManager->currentDay = data.currentDay;
    dayManager->UpdateDayDisplay();
  }
  if (scenarioManager && scenarioManager->resultText) scenarioManager->resultText->SetText(data.scenarioData.resultText);
  if (bunker) {
    Reconcile(*bunker, bunker->CountFood(), data.foodCount, Bunker::FreeSlots(bunker->foodSlots),
              &Bunker::AddFoodToBunker, &Bunker::RemoveMultipleFoodFromBunker);
    Reconcile(*bunker, bunker->CountWater(), data.waterCount, Bunker::FreeSlots(bunker->waterSlots),
              &Bunker::AddWaterToBunker, &Bunker::RemoveMultipleWaterFromBunker);
    const int aid = data.firstAidCount - bunker->CountFirstAid();
    if (aid > 0)
      bunker->AddFirstAidToBunker();
    else if (aid < 0)
      bunker->RemoveFirstAidFromBunker();
  }
  const size_t n = std::min(characters.size(), data.charactersData.size());
  for (size_t i = 0; i < n; ++i) {
    Character* c = characters[i];
    if (!c) continue;
    const CharacterData& saved = data.charactersData[i];
    c->health = saved.health;
    c->hunger = saved.hunger;
    c->thirst = saved.thirst;
    c->isSick = saved.isSick;
    c->isAlive = !saved.isDead;
    c->isInExpedition = saved.isInExpedition;
  }
  engine::Log::Info("Game Loaded");
}
