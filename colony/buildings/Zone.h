#pragma once
// A circular harvesting area the player draws on the ground. Colonists assigned to it pick up the
// loose items lying in it, attack the hostile objects in it and harvest its resources, nearest
// first. A priority item narrows it to one kind; the zone forgets the priority by itself once
// nothing of that kind is left inside. While selected or being placed it outlines every selectable
// object inside.
//
// What lies inside is looked up again every second; the cached lists hold weak handles, since
// anything in them may go between two look-ups. The zone's state is its `SaveZoneData` record
// (scene, centre, radius; only a placed zone's record names a scene, so only placed zones come
// back), its priority the "priority" sub-id (the item's id) and its worker amount its Workable's.
// A preview is not part of the world: a save leaves its record out, and one that is cancelled
// leaves no record behind.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "colony/content/ItemData.h"
#include "colony/state/SaveObjectRecords.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class Buildable;
class Character;
class Destructible;
class Gatherable;
class Interactable;
class Item;
class Selectable;
class UniqueID;
class Workable;

// Carried on the zone; nothing reads it.
enum class ZoneType { None = 0, Harvest = 10 };

class Zone : public engine::Component {
 public:
  ZoneType type = ZoneType::None;  // set at creation, not kept in the save
  engine::Ref<engine::GameObject> zone_circle;  // the ground circle, scaled to the radius
  float size_min = 10;  // radius range while placing
  float size_max = 100;

  // Fetched at creation.
  engine::Ref<Selectable> select;
  engine::Ref<Interactable> interact;  // what workers are assigned to
  engine::Ref<Buildable> buildable;
  engine::Ref<Workable> workable;
  engine::Ref<UniqueID> uid;

  float zone_size = 40;  // the radius, in world units
  std::shared_ptr<ItemData> priority_item;  // the only kind it hands out; none for any
  std::vector<engine::Ref<Selectable>> active_in_zone;  // outlined because they are inside
  std::vector<engine::Ref<Destructible>> destructibles_in_zone;
  std::vector<engine::Ref<Gatherable>> gatherables_in_zone;
  std::vector<engine::Ref<Item>> items_in_zone;
  float update_timer = 0;  // seconds since the last look-up

  // Every live zone, in creation order.
  static engine::PerWorld<std::vector<Zone*>> zone_list;

  // Stores and persists it (the item's id, "" for none).
  void SetPriority(const std::shared_ptr<ItemData>& item);
  std::shared_ptr<ItemData> GetPriority() const { return priority_item; }
  float GetSize() const { return zone_size; }
  // Horizontal distance to the centre strictly below the radius; height does not count.
  bool IsInsideZone(const glm::vec3& pos) const;
  // Anything inside to gather, pick up or attack.
  bool CanBeGathered() const;
  // The same, counting only the resources `character` may harvest.
  bool CanBeGathered(Character* character) const;
  // Nearest-searches over the cached lists (3D distance strictly below `range` and the best so
  // far; the earlier wins a tie), skipping those whose Interactable is full. The priority item
  // applies to items and resources, not to hostile objects.
  Item* GetNearestItem(const glm::vec3& pos, float range) const;
  Gatherable* GetNearestGatherable(Character* character, const glm::vec3& pos, float range) const;
  Destructible* GetNearestDestructible(const glm::vec3& pos, float range) const;
  int CountGatherablesInZone() const;
  int CountGatherablesInZone(Character* character) const;
  int CountItemsInZone() const;
  int CountDestructiblesInZone() const;
  int CountAllInZone() const;
  // The live members of each list, in list order.
  std::vector<Selectable*> GetActiveInZone() const;
  std::vector<Gatherable*> GetGatherablesInZone() const;
  std::vector<Destructible*> GetDestructiblesInZone() const;
  std::vector<Item*> GetItemsInZone() const;
  // Looks again at what is inside, and clears a priority nothing inside answers to.
  void Refresh();
  // Removed for good at once, records and per-object values with it.
  void Kill();
  Selectable* GetSelectable() const;
  Interactable* GetInteractable() const;
  Workable* GetWorkable() const;
  // Its record (made on first access); none without a unique id or world state.
  std::shared_ptr<SaveZoneData> SData() const;

  // A zone of the asset registry's template at `pos`, with a new id and a record that names no
  // scene yet; none without a template.
  static Zone* Create(ZoneType type, const glm::vec3& pos, float size);
  // A preview at the pointer's floor point, starting at `size_min`; placing it confirms it.
  static Zone* CreateBuildMode(ZoneType type);
  // Re-creation at scene start; none for a record of another scene.
  static Zone* Spawn(const std::string& uid, const std::shared_ptr<SaveZoneData>& record);
  // The nearest zone with something inside whose Workable wants another worker.
  static Zone* GetNearestUnassigned(const glm::vec3& pos, float range);
  static const std::vector<Zone*>& GetAll() { return zone_list; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("type", &Zone::type);
    t.Field("zone_circle", &Zone::zone_circle);
    t.Field("size_min", &Zone::size_min);
    t.Field("size_max", &Zone::size_max);
    t.Field("zone_size", &Zone::zone_size);
    t.Method("Kill", &Zone::Kill);
  }

 private:
  void OnPlaced();
  // Before a save: a preview's record goes, so the file never holds it; placing makes it again.
  void ForgetPreviewRecord();
  void ClearOutlines();
  void ScaleCircle();
  bool IsBuildMode() const;
  UniqueID* GetUniqueID() const;

  // The id of a preview not placed yet, "" otherwise. Kept here: by the zone's removal step its
  // Buildable and UniqueID may be gone already.
  std::string preview_uid_;
};

}  // namespace Quarrow

template <>
struct engine::EnumNames<Quarrow::ZoneType> {
  static constexpr std::pair<const char*, Quarrow::ZoneType> values[] = {
      {"None", Quarrow::ZoneType::None},
      {"Harvest", Quarrow::ZoneType::Harvest},
  };
};
