#pragma once
// How many colonists may work on an object (a factory, a resource, a zone, a gathering building).
// The player sets the wanted number in the object's panel; the work assignment sends idle
// colonists to sites that want more and pulls workers off sites that have too many. The number is
// kept in the world state under the object's "workers" sub-id.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Quarrow {

class Character;
class Construction;
class Interactable;
class Selectable;
class UniqueID;

class Workable : public engine::Component {
 public:
  int workers_max = 5;  // upper bound of the wanted number

  // Fetched at creation; `contruct` is none for objects that are not buildings.
  engine::Ref<Selectable> select;
  engine::Ref<Interactable> interact;
  engine::Ref<Construction> contruct;
  engine::Ref<UniqueID> uid;

  int workers = 0;  // wanted number of workers, 0 to workers_max

  // Clamped to 0 … workers_max, stored and persisted.
  void SetWorkerAmount(int value);
  int GetWorkerAmount() const { return workers; }
  // The colonists working on its Interactable, as the work assignment knows them (none without
  // an Interactable or an assignment).
  std::vector<Character*> GetAssignedWorkers() const;
  int CountAssignedWorkers() const;
  // Not a building, or a completed one.
  bool IsValid() const;
  // Valid, wanting workers, and fewer working on it than wanted.
  bool CanBeAssigned() const;
  // Valid and more working on it than wanted.
  bool IsOverAssigned() const;
  Selectable* GetSelectable() const;
  Interactable* GetInteractable() const;

  void OnCreate() override;
  // A stored number is taken as it is, unclamped.
  void OnFirstFrame() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("workers_max", &Workable::workers_max);
    t.Field("workers", &Workable::workers);
    t.Method("SetWorkerAmount", &Workable::SetWorkerAmount);
  }
};

}  // namespace Quarrow
