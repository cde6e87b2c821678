#pragma once
// The colony's research service, one per colony scene. Research costs its technology's crafting
// cost, paid once from the global inventory when it starts, then advances by itself with the
// colony's clock (game hours, no workers) until its duration has passed; several run side by side.
// Every bit of research state is in the world state (`tech_progress` while running,
// `tech_completed` once done), so it is saved with the colony and this component keeps none.
//
// It also answers, for every world, whether a technology named as a requirement is completed.
#include <set>
#include <string>

#include "colony/content/BonusType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class CraftData;
class Interactable;
class Selectable;
class TechData;

class TechManager : public engine::Component {
 public:
  static engine::PerWorld<engine::Ref<TechManager>> instance;
  // The instance; when unset, the scene's TechManager, cached. nullptr when there is none.
  static TechManager* Get();

  // The research button: when the technology can be researched and has not been started, starts
  // it and pays its cost (once, however often it is pressed). False when nothing started.
  bool ResearchTech(const TechData* tech);
  // A progress entry of 0 when the technology is neither completed nor running; false otherwise
  // (a running one keeps its progress). Pays nothing.
  bool StartTechResearch(const TechData* tech);
  // Drops a running research of a technology not completed; the cost is not refunded.
  void CancelTechResearch(const TechData* tech);
  // Adds game hours per real second x `speed` x frame time, then completes the technology once
  // its progress reaches `craft_duration`. Makes the entry when there is none.
  void AddTechProgress(const TechData* tech, float speed);
  // Level 1 and no progress entry, unless already completed.
  void CompleteTech(const TechData* tech);

  // Game hours researched; 0 when not running.
  float GetTechProgress(const TechData* tech) const;
  // Progress / duration; 0 for a duration not above 0.0001.
  float GetTechProgressPercent(const TechData* tech) const;
  bool IsTechResearch(const TechData* tech) const;
  bool IsTechCompleted(const TechData* tech) const;
  // Completed or running.
  bool IsTechStarted(const TechData* tech) const;

  // Takes the crafting cost once from the global inventory. False when there is a cost and no
  // global inventory in the scene to take it from.
  bool PayTechCost(const TechData* tech);
  bool HasTechCost(const TechData* tech) const;
  bool HasTechRequirements(const TechData* tech) const;
  // Requirements met and the cost held.
  bool CanBeResearched(const TechData* tech) const;

  // The sum of `value` over the completed technologies of `type` that `receiver` may receive
  // (any, when none) and that apply to `target` or `itarget` (any, when both are none).
  float GetTechBonus(BonusType type, const Selectable* receiver, const Interactable* target,
                     const CraftData* itarget) const;
  // GetTechBonus rounded to the nearest integer, halves to the even one.
  int GetTechBonusInt(BonusType type, const Selectable* receiver, const Interactable* target,
                      const CraftData* itarget) const;

  void OnCreate() override;
  void OnEnable() override;
  void OnRemove() override;
  // The research clock: every running research advances while the colony's game runs.
  void OnUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
  }

 private:
  // Running research whose technology is not loaded (an old save, removed content) is kept as it
  // is and reported once.
  std::set<std::string> unknown_reported_;
};

}  // namespace Quarrow
