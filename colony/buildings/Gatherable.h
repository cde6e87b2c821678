#pragma once
// A natural resource with a finite stock of units (a tree, a rock, a bush). Each unit harvested
// takes one from the stock, kept in the world state under the object's "value" sub-id; an
// exhausted resource is removed `destroy_delay` seconds after its last unit. There is no regrowth.
// Until that removal the world state keeps the resource as it stands (stock 0, and the seconds
// left under its "timer" sub-id), so a save taken in between loads it still there, and it goes
// when the seconds left have run out. Every gatherable carries a Workable, which limits the
// colonists sent to it.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "colony/content/CSData.h"
#include "colony/content/GroupData.h"
#include "colony/content/ItemData.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class Character;
class Construction;
class Interactable;
class Selectable;
class UniqueID;
class Workable;

class Gatherable : public engine::Component {
 public:
  std::shared_ptr<ItemData> item;  // what it yields and is known by
  int value = 1000;                // units left
  bool harvestable = true;         // false: nobody may harvest it
  float harvest_speed = 10;        // units per game hour for one unbonused colonist
  std::shared_ptr<GroupData> harvest_tool;  // equipment group of the tool, also shown while harvesting
  bool tool_required = false;               // harvesting needs equipment of `harvest_tool`
  // What one unit yields, one entry drawn at random: an item, or a loot table's roll; empty: `item`.
  std::vector<std::shared_ptr<CSData>> loots;
  std::string harvest_anim;
  std::shared_ptr<engine::AudioClip> harvest_audio;
  float destroy_delay = 0.5f;  // seconds between exhaustion and removal

  // Fetched at creation; `construction` is none for natural resources.
  engine::Ref<Selectable> select;
  engine::Ref<Interactable> interact;
  engine::Ref<Workable> workable;
  engine::Ref<Construction> construction;
  engine::Ref<UniqueID> uid;

  int initial_value = 0;   // `value` as authored: the maximum
  bool destroyed = false;  // exhaustion was reached

  // Every live gatherable (gathering buildings too), in creation order.
  static engine::PerWorld<std::vector<Gatherable*>> resource_list;

  // Adds to the stock (a harvested unit is -1) and persists it; kills at 0 or below.
  virtual void AddValue(int value);
  // Marks it exhausted and removes it through its Selectable after `destroy_delay`.
  virtual void Kill();
  // Seconds until an exhausted resource is removed; 0 when no removal is pending.
  float RemovalDelayLeft() const;
  virtual int GetValue() const { return value; }
  virtual int GetMaxValue() const { return initial_value; }
  // Not exhausted, and its object active.
  virtual bool IsAlive() const;
  // One unit's yield (see `loots`); `item` when the draw gives nothing.
  virtual std::shared_ptr<ItemData> GetHarvestItem() const;
  virtual std::shared_ptr<ItemData> GetItem() const { return item; }

  // Not an unfinished building, `harvestable`, and units left.
  bool CanHarvest() const;
  // And, when a tool is required, `character` carries equipment of `harvest_tool`.
  bool CanHarvest(Character* character) const;

  Selectable* GetSelectable() const;
  Interactable* GetInteractable() const;
  Workable* GetWorkable() const;

  // Searches over `resource_list` by 3D distance, strictly closer than `range` and than the best
  // so far (the earlier one wins a tie).
  // Harvestable ones whose Workable wants another worker.
  static Gatherable* GetNearestUnassigned(const glm::vec3& pos, float range);
  // Alive ones other than `ignore`.
  static Gatherable* GetNearest(const glm::vec3& pos, float range, const Gatherable* ignore);
  // Of those, the ones known by `item`.
  static Gatherable* GetNearest(const ItemData* item, const glm::vec3& pos, float range, const Gatherable* ignore);
  // Of those, the ones whose Selectable has `group` (any for none).
  static Gatherable* GetNearest(const GroupData* group, const glm::vec3& pos, float range,
                                const Gatherable* ignore);
  static const std::vector<Gatherable*>& GetAll() { return resource_list; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("item", &Gatherable::item);
    t.Field("value", &Gatherable::value);
    t.Field("harvestable", &Gatherable::harvestable);
    t.Field("harvest_speed", &Gatherable::harvest_speed);
    t.Field("harvest_tool", &Gatherable::harvest_tool);
    t.Field("tool_required", &Gatherable::tool_required);
    t.Field("loots", &Gatherable::loots);
    t.Field("harvest_anim", &Gatherable::harvest_anim);
    t.Field("harvest_audio", &Gatherable::harvest_audio);
    t.Field("destroy_delay", &Gatherable::destroy_delay);
    t.Method("Kill", &Gatherable::Kill);
  }

 protected:
  // A building that is not completed yet.
  bool IsUnfinishedBuilding() const;
  UniqueID* GetUniqueID() const;

 private:
  // The removal after `delay` seconds; the world state forgets the object only then.
  void RemoveIn(float delay);
  engine::Routine RemoveAfter(float delay);
  void SaveRemovalDelay();

  bool removal_pending_ = false;
  double removal_at_ = 0;  // scaled engine time of the removal
};

}  // namespace Quarrow
