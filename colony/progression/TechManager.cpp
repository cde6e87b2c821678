/*
 * Runs the colony's research on top of the save, which holds both the progress of started
 * technologies and the completed ones. ResearchTech checks, starts and pays; from then on OnUpdate
 * advances each started entry by game time until CompleteTech moves its id from progress to
 * completed. GetTechBonus reads the completed ids back and sums what they grant. Without a save,
 * nothing starts or advances and the bonuses are zero.
 */
#include "colony/progression/TechManager.h"

#include <optional>
#include <vector>

#include "colony/content/ColonyQueries.h"
#include "colony/core/ColonyKinds.h"
#include "colony/core/TheGame.h"
#include "colony/progression/TechData.h"
#include "colony/state/SaveData.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(TechManager, "TechManager");

engine::PerWorld<engine::Ref<TechManager>> TechManager::instance;

QUARROW_COLONY_KIND(TechManager) {
  // Requirement checks ask the world state, which holds the completed technologies whether or not
  // the scene has a research service.
  ColonyQueries::AddDefault([](ColonyQueries& q) {
    // An empty answer means the definition is no technology; a technology asked about without a
    // save is answered with false.
    q.tech_completed = [](const CraftData& data) -> std::optional<bool> {
      const auto* tech = dynamic_cast<const TechData*>(&data);
      if (!tech) return std::nullopt;
      const SaveData* save = SaveData::Get();
      return save && save->IsTechCompleted(tech->id);
    };
  });
}

namespace {

// The research clock's rate: what the colony's clock runs at, or nothing without a colony game.
float GameHoursPerSecond() {
  const TheGame* game = TheGame::Get();
  return game ? game->GetGameTimeSpeed() : 0.0f;
}

// Items or item groups. A technology with neither is free and can be researched without a global
// inventory.
bool HasCost(const TechData& tech) { return !tech.craft_items.empty() || !tech.craft_items_groups.empty(); }

}  // namespace

namespace {

// Set when a search of the world found no manager; a manager that becomes findable clears it.
// Bonuses ask for the manager on every action, and a scene without one would walk the world each time.
struct NoTechManager {
  bool searched = false;
};

void ForgetSearch(engine::World& world) {
  if (NoTechManager* none = world.FindResource<NoTechManager>()) none->searched = false;
}

}  // namespace

TechManager* TechManager::Get() {
  if (!instance)
    if (engine::World* world = engine::World::CurrentOrNull()) {
      NoTechManager& none = world->Resource<NoTechManager>();
      // An earlier search came up empty, so the world is not walked again until ForgetSearch
      // clears the flag.
      if (none.searched) return nullptr;
      instance.Reset(world->FindObjectOfType<TechManager>());
      none.searched = !instance;
    }
  return instance.get();
}

void TechManager::OnCreate() {
  instance.Reset(this);
  ForgetSearch(gameObject().world());
}

void TechManager::OnEnable() { ForgetSearch(gameObject().world()); }

void TechManager::OnRemove() {
  if (instance.get() == this) instance.Reset(nullptr);
  // After a removal the next Get may search again and find another manager.
  ForgetSearch(gameObject().world());
}

void TechManager::OnUpdate() {
  const TheGame* game = TheGame::Get();
  SaveData* save = SaveData::Get();
  // While the game is paused, research stands still.
  if (!game || game->IsPaused() || !save) return;
  // Ids first: completing a research removes its entry.
  std::vector<std::string> running;
  for (const auto& [id, progress] : save->tech_progress) running.push_back(id);
  for (const std::string& id : running) {
    std::shared_ptr<TechData> tech = TechData::Get(id);
    // The entry stays in the save and is skipped; the set of reported ids lets the warning through
    // once per id instead of every frame.
    if (!tech) {
      if (unknown_reported_.insert(id).second)
        engine::Log::Warning("Research of unknown technology " + id + " is kept but does not advance");
      continue;
    }
    // Each running research gets the full rate, so several at once do not slow each other down.
    AddTechProgress(tech.get(), 1.0f);
  }
}

bool TechManager::ResearchTech(const TechData* tech) {
  if (!tech || !CanBeResearched(tech)) return false;
  // Checked before the start, so that no research with a cost begins when there is no inventory to
  // pay it from. This is also why the result of PayTechCost needs no check below.
  if (HasCost(*tech) && !Inventory::GetGlobal()) {
    engine::Log::Warning("No global inventory to pay the research of " + tech->id);
    return false;
  }
  // Started first: a research already under way is not paid again.
  if (!StartTechResearch(tech)) return false;
  PayTechCost(tech);
  return true;
}

bool TechManager::StartTechResearch(const TechData* tech) {
  SaveData* save = SaveData::Get();
  if (!tech || !save || IsTechStarted(tech)) return false;
  // An entry with zero progress is what marks a research as running; OnUpdate picks it up from
  // there.
  save->SetTechProgress(tech->id, 0.0f);
  return true;
}

void TechManager::CancelTechResearch(const TechData* tech) {
  SaveData* save = SaveData::Get();
  if (!tech || !save || IsTechCompleted(tech)) return;
  // Only the progress is dropped; the cost paid at the start is not returned here.
  save->RemoveTechProgress(tech->id);
}

void TechManager::AddTechProgress(const TechData* tech, float speed) {
  SaveData* save = SaveData::Get();
  if (!tech || !save) return;
  // Seconds become game hours: at 0.5 game hours per second, a frame of 0.02 seconds adds 0.01, so
  // a duration of 2 hours takes 200 seconds.
  save->AddTechProgress(tech->id, GameHoursPerSecond() * speed * engine::Time::deltaTime());
  // A technology with a duration of zero completes on its first update.
  if (save->GetTechProgress(tech->id) >= tech->craft_duration) CompleteTech(tech);
}

void TechManager::CompleteTech(const TechData* tech) {
  SaveData* save = SaveData::Get();
  // A technology already completed is left as it is, so its stored level is not written again.
  if (!tech || !save || save->IsTechCompleted(tech->id)) return;
  save->RemoveTechProgress(tech->id);
  save->CompleteTech(tech->id, 1);
}

float TechManager::GetTechProgress(const TechData* tech) const {
  const SaveData* save = SaveData::Get();
  return tech && save ? save->GetTechProgress(tech->id) : 0.0f;
}

float TechManager::GetTechProgressPercent(const TechData* tech) const {
  if (!tech || tech->craft_duration <= 0.0001f) return 0.0f;
  // A fraction, despite the name: 3 of 12 hours give 0.25. Durations near zero returned above,
  // which avoids dividing by them.
  return GetTechProgress(tech) / tech->craft_duration;
}

bool TechManager::IsTechResearch(const TechData* tech) const {
  const SaveData* save = SaveData::Get();
  return tech && save && save->HasTechProgress(tech->id);
}

bool TechManager::IsTechCompleted(const TechData* tech) const {
  const SaveData* save = SaveData::Get();
  return tech && save && save->IsTechCompleted(tech->id);
}

bool TechManager::IsTechStarted(const TechData* tech) const { return IsTechCompleted(tech) || IsTechResearch(tech); }

bool TechManager::PayTechCost(const TechData* tech) {
  if (!tech) return false;
  if (!HasCost(*tech)) return true;
  Inventory* stock = Inventory::GetGlobal();
  if (!stock) return false;
  stock->PayCraftCost(tech, 1);
  return true;
}

bool TechManager::HasTechCost(const TechData* tech) const { return tech && tech->HasCraftCost(); }

bool TechManager::HasTechRequirements(const TechData* tech) const { return tech && tech->HasRequirements(); }

bool TechManager::CanBeResearched(const TechData* tech) const {
  return HasTechRequirements(tech) && HasTechCost(tech);
}

float TechManager::GetTechBonus(BonusType type, const Selectable* receiver, const Interactable* target,
                                const CraftData* itarget) const {
  const SaveData* save = SaveData::Get();
  if (!save) return 0.0f;
  const Selectable* target_select = target ? target->GetSelectable() : nullptr;
  float sum = 0.0f;
  for (const auto& [id, level] : save->tech_completed) {
    // The level only decides whether the technology counts; its value is added once, whether the
    // level is 1 or 3.
    if (level <= 0) continue;
    std::shared_ptr<TechData> tech = TechData::Get(id);
    if (!tech || tech->effect != type) continue;
    // A caller that names no receiver skips this group test, so bonuses limited to certain
    // receivers count too.
    if (receiver && !tech->CanReceive(receiver)) continue;
    // With a target or an item given, one match is enough. The one left null fails its own
    // CanTarget and leaves the decision to the other; with neither given the test is skipped.
    if ((target || itarget) && !tech->CanTarget(target_select) && !tech->CanTarget(itarget)) continue;
    sum += tech->value;
  }
  return sum;
}

int TechManager::GetTechBonusInt(BonusType type, const Selectable* receiver, const Interactable* target,
                                 const CraftData* itarget) const {
  // Rounded once, after summing: two bonuses of 0.4 make 0.8 and give 1, where rounding each first
  // would give 0. Halves go to the even number, so 2.5 gives 2 and 3.5 gives 4.
  return engine::RoundHalfEven(GetTechBonus(type, receiver, target, itarget));
}

}  // namespace Quarrow
