#pragma once
// Pairs works, targets and colonists twice a second. From every base point (each headquarters,
// or the origin without one) it asks each work, by ascending priority, for its best target and
// gives the work to the best available colonist (ColonistManagerChoice.h); then it ends the works
// that ran out or can no longer be done. It keeps the register of who works on which target,
// which work sites use to limit their workers (it is the scene's WorkRoster), and answers the
// colony's counting questions. One per colony scene.
//
// Everything it holds of colonists and targets is a weak handle: a colonist or a target may go
// between two passes. A colonist that leaves the register (removed, dead) leaves its target's
// worker slot with it.
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "colony/buildings/WorkRoster.h"
#include "colony/state/AttributeType.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class Colonist;
class Interactable;
class ItemData;
class Character;
class CraftData;
class WorkBasic;

class ColonistManager : public engine::Component, public WorkRoster {
 public:
  int idle_index = 0;      // position of the last idle colonist handed out by GetNextIdle
  float update_timer = 0;  // seconds since the last pass

  static engine::PerWorld<engine::Ref<ColonistManager>> instance;
  // The instance; when unset, the scene's manager, cached.
  static ColonistManager* Get();

  // ---- register
  // Once per colonist; subscribes to its work callbacks.
  void RegisterColonist(Colonist* colonist);
  // Unassigns it and unsubscribes.
  void UnregisterColonist(Colonist* colonist);
  bool IsRegistered(const Colonist* colonist) const;
  void OnStartWork(Colonist* colonist, WorkBasic* work);
  void OnStopWork(Colonist* colonist);
  // Moves the colonist onto `select`'s workers (none: working on nothing in particular).
  void AssignColonist(Colonist* colonist, Interactable* select);
  void UnassignColonist(Colonist* colonist);
  bool IsAssigned(const Colonist* colonist) const;
  int CountWorkingOn(const Interactable* target) const;
  // A new list, in the order they were assigned.
  std::vector<Colonist*> GetWorkingOn(const Interactable* target) const;
  std::vector<Character*> GetWorkersOn(const Interactable& target) const override;
  int CountWorkersOn(const Interactable& target) const override;

  // ---- assignment
  // The colonist that should take `work` on `target` (ColonistManagerChoice.h), or none.
  Colonist* FindBestColonist(WorkBasic* work, Interactable* target) const;
  // Nothing when an argument is missing; points a navigation agent on the colonist's object at
  // the target, then the colonist's StartWork.
  void StartWork(Colonist* colonist, const std::shared_ptr<WorkBasic>& work, Interactable* target);
  // Each headquarters' position in list order; the origin when there is none.
  std::vector<glm::vec3> GetBasePositions() const;
  // The pass: assignment from every base point, then the review of every working colonist.
  void SlowUpdate();
  // The targets the last pass found for `work` and could assign, one per base point at most, in
  // base order; gone ones are left out.
  std::vector<Interactable*> GetLastTargets(const WorkBasic* work) const;

  // ---- counts
  // Active, idle colonists.
  int CountIdles() const;
  Colonist* GetIdle(int index) const;
  // Cycles through the idle colonists, starting with the second.
  Colonist* GetNextIdle();
  // Colonists whose current target is a resource of / a factory making `item`.
  int CountGathering(const ItemData* item) const;
  int CountProducing(const CraftData* item) const;
  // The mean over living colonists with needs (one without that need counts 0); 0 for none.
  float GetAverageAttribute(AttributeType type) const;

  void OnCreate() override;
  void OnRemove() override;
  void OnUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Method("SlowUpdate", &ColonistManager::SlowUpdate);
  }

 private:
  struct Registered {
    engine::Ref<Colonist> colonist;
    engine::CallbackToken on_start = 0, on_stop = 0;
  };
  // A colonist at work and the target it is counted on (none for no target).
  struct Working {
    engine::Ref<Colonist> colonist;
    const Interactable* target = nullptr;  // a key into targets_, never dereferenced
  };
  // The workers of one target. The address is only a key: the handle tells whether the target
  // it was made for is still the one at that address.
  struct Workers {
    engine::Ref<Interactable> target;
    std::vector<engine::Ref<Colonist>> colonists;
  };
  void Review();
  void RemoveFromTarget(const Colonist* colonist, const Interactable* key);
  const Workers* WorkersOf(const Interactable* target) const;

  std::unordered_map<const Colonist*, Registered> registered_;
  std::unordered_map<const Colonist*, Working> working_;
  std::unordered_map<const Interactable*, Workers> targets_;
  // What the last pass found: (work, target), the work a key only, never dereferenced.
  std::vector<std::pair<const WorkBasic*, engine::Ref<Interactable>>> last_targets_;
};

}  // namespace Quarrow
