#pragma once
// A home: once finished it adds `population` to the colony's maximum population, which limits the
// factories that make colonists and is shown by the housing panel.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class Construction;
class Selectable;

class House : public engine::Component {
 public:
  int population = 1;  // authored: what this house adds to the maximum population

  // Every live house, in creation order.
  static engine::PerWorld<std::vector<House*>> house_list;

  // Not a building, or a completed one.
  bool IsCompleted() const;

  // The population of completed houses plus the technologies' integer ColonySize bonus.
  static int CountMaxPopulation();
  // The colony's population: the live characters that are colonists (counted through their
  // CharacterLink, which every colonist carries).
  static int CountPopulation();
  static const std::vector<House*>& GetAll() { return house_list; }

  Selectable* GetSelectable() const;
  Construction* GetConstruction() const;

  void OnCreate() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("population", &House::population);
  }

 private:
  engine::Ref<Selectable> select_;
  engine::Ref<Construction> construct_;
};

}  // namespace Quarrow
