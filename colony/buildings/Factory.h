#pragma once
// A place that turns the global inventory's resources into something else: items piled in its own
// inventory, colonists, or other characters. One recipe is selected; production advances by
// itself at `auto_work_speed` and faster while colonists work there (`AddWorkerProgress`). When
// the progress reaches the recipe's `craft_duration` (game hours), the cost x `item_quantity` is
// taken from the global inventory and the product delivered. Whenever it cannot produce
// (resources, requirements, population, room, unfinished building) the progress is lost.
// Selection and progress are kept as the object's "selection" and "progress" values.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "colony/content/CraftData.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class Construction;
class Interactable;
class Inventory;
class Selectable;
class UniqueID;

class Factory : public engine::Component {
 public:
  float worker_work_speed = 1;  // progress per game hour one unbonused worker adds
  float auto_work_speed = 0;    // progress per game hour without workers
  int item_quantity = 1;        // units made, and cost multiplier, per cycle
  std::shared_ptr<CraftData> default_item;         // selected at the start; may be none
  std::vector<std::shared_ptr<CraftData>> items;   // what the player may pick
  engine::CallbackList<bool> onInventoryFull;      // the inventory became full (true) or not
  bool wasInventoryFull = false;                   // the last state onInventoryFull reported

  // Every live factory, in creation order.
  static engine::PerWorld<std::vector<Factory*>> factory_list;

  // The recipe, from 0. Unselecting leaves no recipe.
  void SelectItem(const std::shared_ptr<CraftData>& item);
  void UnselectItem();
  // One working colonist's share of this frame: `speed` is game hours per second times its bonus
  // factor. Only while it can produce; a cycle is completed by the factory's own next frame.
  void AddWorkerProgress(float speed);
  // Ends the cycle now: progress 0, cost taken, product delivered. An item recipe with no room
  // logs "Inventory full, cannot add more <title>" and keeps the cost.
  void CompleteWork();
  void SetProgress(float value);
  float GetProgress() const { return progress_; }
  // The recipe's craft_duration; 0 without one.
  float GetProgressMax() const;
  const std::shared_ptr<CraftData>& GetSelected() const { return selected_item_; }

  // Cost x item_quantity held, requirements met, not at the population cap, room for the items of
  // an item recipe, and IsValid. False without a recipe.
  bool CanProduce() const;
  // A random-group or colonist recipe while the population is at least the maximum.
  bool IsPopCap() const;
  // Not a building, or a completed one.
  bool IsValid() const;
  // Its object exists and is active.
  bool IsAlive() const;
  // Units per second one worker of `work_speed` makes; 0 without a recipe.
  float GetProductionSpeed(float work_speed) const;
  // Behind the factory (use range + 1 back along its forward), scattered within 1.
  glm::vec3 GetSpawnPos() const;
  // A half turn about the vertical axis.
  glm::quat GetSpawnRot() const;
  // Everything of its inventory into the global one.
  void TransferInventoryToGlobal();
  // The panel's line: "No Worker Assigned", "Missing Resources", "Missing Requirements",
  // "Population limit reached", the last that applies; "" without a recipe or when none does.
  std::string GetWarning() const;

  // The wanted number of workers: its `Workable`'s when it is a work site, else kept by the factory
  // itself under the same "workers" key; at least 0.
  void SetWorkerAmount(int value);
  int GetWorkerAmount() const;
  // Valid and fewer characters heading for or working at it than wanted.
  bool CanBeAssigned() const;
  // Characters heading for or working at it (those holding a place at its interactable).
  int CountAssignedWorkers() const;

  // The nearest factory strictly closer than `range` that can produce and take another worker;
  // the earlier wins a tie.
  static Factory* GetNearestUnassigned(const glm::vec3& pos, float range);
  static const std::vector<Factory*>& GetAll() { return factory_list; }

  Selectable* GetSelectable() const;
  Interactable* GetInteractable() const;
  Construction* GetConstruction() const;
  Inventory* GetInventory() const;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("worker_work_speed", &Factory::worker_work_speed);
    t.Field("auto_work_speed", &Factory::auto_work_speed);
    t.Field("item_quantity", &Factory::item_quantity);
    t.Field("default_item", &Factory::default_item);
    t.Field("items", &Factory::items);
    t.Field("onInventoryFull", &Factory::onInventoryFull);
    t.Method("UnselectItem", &Factory::UnselectItem);
    t.Method("TransferInventoryToGlobal", &Factory::TransferInventoryToGlobal);
  }

 private:
  bool HasCost() const;
  void CheckInventoryFull();
  void SaveProgress();
  void SaveSelection();

  engine::Ref<Selectable> selectable_;
  engine::Ref<Interactable> interact_;
  engine::Ref<Inventory> inventory_;
  engine::Ref<Construction> construction_;
  engine::Ref<UniqueID> uid_;
  std::shared_ptr<CraftData> selected_item_;
  float progress_ = 0;
  int worker_amount_ = 0;
  engine::CallbackToken inventory_changed_ = 0;
  bool subscribed_ = false;
};

}  // namespace Quarrow
