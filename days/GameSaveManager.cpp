/*
 * Gathers the day, family, result text and shelf counts into a GameData, stores it as text in the
 * preferences, and puts it back into a loaded scene. SaveGame clamps and writes the record, moves
 * the replaced text to the previous key and flushes once. OnSceneLoaded starts the way back: it
 * finds the scene's objects and calls LoadGame, which takes its data from ReadSave. ReadSave is
 * more than a look-up, since on a damaged text it rewrites or removes the stored save. The
 * GameSavePresence it fills in decides which parts of the scene LoadGame touches.
 */
#include "days/GameSaveManager.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "days/Bunker.h"
#include "days/Character.h"
#include "days/DayClock.h"
#include "days/ScenarioManager.h"
#include "engine/core/GameObject.h"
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

// A rejected duplicate gets here too, so the check keeps its removal from clearing the live
// instance.
void GameSaveManager::OnRemove() {
  if (instance.get() == this) instance.Reset();
}

void GameSaveManager::OnSceneLoaded(const std::string& scene) {
  if (instance.get() != this || scene != kScene) return;
  engine::World& world = gameObject().world();
  DayClock* days = world.FindObjectOfType<DayClock>();
  std::vector<Character*> family = world.FindObjectsOfType<Character>(true);
  // The day clock and at least one member are required; a missing scenario manager or bunker goes
  // on as null and LoadGame skips its part.
  if (!days || family.empty()) return;
  LoadGame(days, family, world.FindObjectOfType<ScenarioManager>(), world.FindObjectOfType<Bunker>());
}

bool GameSaveManager::SaveGame(DayClock* dayManager, const std::vector<Character*>& characters,
                               ScenarioManager* scenarioManager, Bunker* bunker) {
  engine::Log::Info("SaveGame called");
  GameData data;
  data.currentDay = dayManager ? dayManager->GetCurrentDay() : 1;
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
  std::vector<std::string> problems;
  GameSaveCodec::KeepInRange(data, &problems);
  for (const std::string& p : problems) engine::Log::Warning("The bunker-days save: " + p);
  // Taken after the clamping, so the copy in memory matches the text written below.
  gameData = data;
  const std::string text = GameSaveCodec::Write(data);
  // The old text must be read before kSaveKey is overwritten. An identical text is not moved:
  // saving day 5 twice would otherwise put day 5 under both keys and lose day 4 as the fallback.
  if (engine::Preferences::HasKey(kSaveKey)) {
    const std::string replaced = engine::Preferences::GetString(kSaveKey);
    if (replaced != text) engine::Preferences::SetString(kPreviousKey, replaced);
  } else {
    // A new game: a previous save left from another game must never stand in for this one's.
    engine::Preferences::DeleteKey(kPreviousKey);
  }
  engine::Preferences::SetString(kSaveKey, text);
  if (!engine::Preferences::Flush()) {
    engine::Log::Error("Game not saved: the preference store could not be written");
    return false;
  }
  engine::Log::Info("Game Saved");
  return true;
}

namespace {

void LogProblems(const std::string& which, const std::vector<std::string>& problems) {
  for (const std::string& p : problems) engine::Log::Warning("The bunker-days " + which + ": " + p);
}

// The damaged text, kept where the player (or support) can still find it.
std::string KeepAside(const std::string& text) {
  for (int n = 1;; ++n) {
    std::string key = GameSaveManager::kUnreadablePrefix + std::to_string(n);
    if (engine::Preferences::HasKey(key)) continue;
    engine::Preferences::SetString(key, text);
    return key;
  }
}

}  // namespace

bool GameSaveManager::ReadSave(GameData& out, GameSavePresence* present) {
  if (!engine::Preferences::HasKey(kSaveKey)) return false;
  const std::string text = engine::Preferences::GetString(kSaveKey);
  GameSaveReading current = GameSaveCodec::Read(text);
  if (current.outcome == GameSaveReading::Outcome::Read) {
    LogProblems("save", current.problems);
    out = std::move(current.data);
    if (present) *present = current.present;
    return true;
  }
  // The copy comes first because kSaveKey is overwritten or deleted further down.
  const std::string aside = KeepAside(text);
  engine::Log::Error("The bunker-days save cannot be read (" + current.error + "); kept it as \"" + aside + "\"");
  // Starts as Unreadable, which stands for nothing chosen until one of the two sources below
  // replaces it.
  GameSaveReading chosen;
  std::string applied;
  if (engine::Preferences::HasKey(kPreviousKey)) {
    const std::string previousText = engine::Preferences::GetString(kPreviousKey);
    GameSaveReading previous = GameSaveCodec::Read(previousText);
    // Only a whole previous save is accepted, not a salvaged one. When it is whole, it wins over
    // the remains of the newer save.
    if (previous.outcome == GameSaveReading::Outcome::Read) {
      engine::Log::Error("The bunker-days save: going on from the save before it, of day " +
                         std::to_string(previous.data.currentDay));
      LogProblems("previous save", previous.problems);
      chosen = std::move(previous);
      applied = previousText;
    } else {
      engine::Log::Error("The bunker-days save: the save before it cannot be read either (" + previous.error + ")");
    }
  }
  if (chosen.outcome != GameSaveReading::Outcome::Read && current.outcome == GameSaveReading::Outcome::Salvaged) {
    engine::Log::Error("The bunker-days save: going on from what it still holds");
    LogProblems("save", current.problems);
    chosen = std::move(current);
    // Writes just the members that were read. A lost food count stays absent from the new text, so
    // the next load also leaves the food alone instead of applying the default 0.
    applied = GameSaveCodec::Write(chosen.data, &chosen.present);
  }
  // Removing the key keeps the next launch from finding the same damaged text and setting aside
  // another copy.
  if (chosen.outcome == GameSaveReading::Outcome::Unreadable) {
    engine::Preferences::DeleteKey(kSaveKey);
  } else {
    engine::Preferences::SetString(kSaveKey, applied);
  }
  if (!engine::Preferences::Flush())
    engine::Log::Error("The bunker-days save: the recovery could not be written");
  if (chosen.outcome == GameSaveReading::Outcome::Unreadable) return false;
  out = std::move(chosen.data);
  if (present) *present = chosen.present;
  return true;
}

namespace {

// Adds or removes units until the row holds `wanted`; never more adds than free slots, so a
// save with an absurd count cannot spin.
void Reconcile(Bunker& bunker, int have, int wanted, int freeSlots, void (Bunker::*add)(),
               void (Bunker::*removeMany)(int)) {
  // 64 bits keep the difference from overflowing. With 2 on the shelf, 2147483647 wanted and 5
  // free slots, 5 are added; with 7 on the shelf and 3 wanted, d is -4 and 4 are removed.
  const int64_t d = int64_t{wanted} - have;
  if (d > 0)
    for (int64_t i = std::min<int64_t>(d, freeSlots); i > 0; --i) (bunker.*add)();
  else if (d < 0)
    (bunker.*removeMany)(static_cast<int>(-d));
}

}  // namespace

void GameSaveManager::LoadGame(DayClock* dayManager, const std::vector<Character*>& characters,
                               ScenarioManager* scenarioManager, Bunker* bunker) {
  engine::Log::Info("LoadGame called");
  GameData data;
  GameSavePresence present;
  if (!ReadSave(data, &present)) {
    engine::Log::Info("No save data found");
    return;
  }
  gameData = data;
  // Without the presence check, a save lacking the day would send the clock to the default day 1.
  if (dayManager && present.currentDay) {
    dayManager->RestoreDay(data.currentDay);
  }
  if (scenarioManager && scenarioManager->resultText && present.resultText)
    scenarioManager->resultText->SetText(data.scenarioData.resultText);
  if (bunker) {
    if (present.foodCount)
      Reconcile(*bunker, bunker->CountFood(), data.foodCount, Bunker::FreeSlots(bunker->foodSlots),
                &Bunker::AddFoodToBunker, &Bunker::RemoveMultipleFoodFromBunker);
    if (present.waterCount)
      Reconcile(*bunker, bunker->CountWater(), data.waterCount, Bunker::FreeSlots(bunker->waterSlots),
                &Bunker::AddWaterToBunker, &Bunker::RemoveMultipleWaterFromBunker);
    // The saved count is at most 1, so a single add is enough. An absent count gives 0 here and
    // changes nothing.
    const int aid = present.firstAidCount ? data.firstAidCount - bunker->CountFirstAid() : 0;
    if (aid > 0)
      bunker->AddFirstAidToBunker();
    else if (aid < 0)
      bunker->RemoveFirstAidFromBunker();
  }
  // No presence check is needed: a save without the family leaves the list empty and n at 0. With
  // 4 members and 2 saved entries, the last 2 members keep their values.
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
