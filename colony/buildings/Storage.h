#pragma once
// A building with an inventory where colonists drop what they carry. Colonists coming back from
// gathering, picking up or a factory go to the nearest storage that is finished and not full; a
// storage whose inventory is the global one holds the colony's shared stock.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class Construction;
class Interactable;
class Inventory;
class Selectable;

class Storage : public engine::Component {
 public:
  // Every live storage, in creation order.
  static engine::PerWorld<std::vector<Storage*>> storage_list;

  // Its inventory is at its cargo limit; false without an inventory.
  bool IsMax() const;
  // Not a building, or a completed one, and not full.
  bool IsActive() const;

  // Nearest searches walk the list in order: a candidate must lie strictly closer than `range`
  // and than the best so far, so the earlier storage wins a tie. None when nothing qualifies.
  static Storage* GetNearestActive(const glm::vec3& pos, float range);
  // Only storages whose inventory is the global one.
  static Storage* GetNearestGlobal(const glm::vec3& pos, float range);
  static Storage* GetNearest(const glm::vec3& pos, float range);
  static const std::vector<Storage*>& GetAll() { return storage_list; }

  // The object's own components, found at creation (none when it lacks them).
  Selectable* GetSelectable() const;
  Interactable* GetInteractable() const;
  Inventory* GetInventory() const;
  Construction* GetConstruction() const;

  void OnCreate() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
  }

 private:
  engine::Ref<Selectable> select_;
  engine::Ref<Interactable> interact_;
  engine::Ref<Inventory> inventory_;
  engine::Ref<Construction> construct_;
};

}  // namespace Quarrow
