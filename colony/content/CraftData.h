#pragma once
// The base of everything that can be crafted, built, researched or spawned with a cost: items,
// buildings, craft groups, colonist kinds, NPC kinds and technologies.
#include <memory>
#include <string>
#include <vector>

#include "colony/content/CSData.h"
#include "colony/content/ContentRegistry.h"
#include "colony/content/CraftCostData.h"
#include "colony/content/GroupCarrier.h"
#include "colony/content/GroupData.h"
#include "colony/content/GroupSet.h"
#include "colony/content/ItemSet.h"
#include "engine/core/TemplateRef.h"

namespace Quarrow {

class CraftData : public CSData, public GroupCarrier {
 public:
  std::string id;        // content id; look-ups and save records refer to a definition by it
  std::string title;     // display name
  std::string icon;      // sprite (content/textures/<icon>.png) for panels, slots and tooltips
  int sort_order = 0;    // display order in the sorted registries
  std::string desc;      // description text
  engine::TemplateRef template_;  // "template": what is instantiated in the world
  bool craftable = true;          // offered to the player for building or crafting
  std::vector<ItemSet> craft_items;          // item cost
  std::vector<GroupSet> craft_items_groups;  // cost payable with any items of a group
  // Technologies that must be completed and buildings that must exist; an entry listed twice
  // requires two of that building.
  std::vector<std::shared_ptr<CraftData>> craft_requirements;
  float craft_duration = 1;  // work needed, in game hours at speed 1
  std::vector<std::shared_ptr<GroupData>> groups;  // the groups this definition belongs to

  // Every definition derived from CraftData, sorted (sort_order, then title).
  static Registry<CraftData> craft_list;
  static void Load(const std::string& folder = "");
  static std::shared_ptr<CraftData> Get(const std::string& id);
  static const Registry<CraftData>& GetAll() { return craft_list; }

  // True for no group; otherwise whether `groups` holds that very group.
  bool HasGroup(const GroupData* group) const override;
  bool HasGroup(const std::shared_ptr<GroupData>& group) const { return HasGroup(group.get()); }
  // The merged cost: repeated items and groups summed, each requirement counted; a new object
  // at every call.
  CraftCostData GetCraftCost() const;
  // The global inventory holds the whole item and filler cost (requirements are not tested).
  bool HasCraftCost() const;
  // Every technology requirement completed, enough buildings of every building requirement,
  // and, for a building kind with a build limit, room for one more.
  bool HasRequirements() const;

  // Fields are read with ItemData complete: include "colony/content/ItemData.h" in a .cpp that
  // registers a kind derived from this one.
  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CSData::Describe(t);
    t.Field("id", &CraftData::id);
    t.Field("title", &CraftData::title);
    t.Field("icon", &CraftData::icon);
    t.Field("sort_order", &CraftData::sort_order);
    t.Field("desc", &CraftData::desc);
    t.Field("template", &CraftData::template_);
    t.Field("craftable", &CraftData::craftable);
    t.Field("craft_items", &CraftData::craft_items);
    t.Field("craft_items_groups", &CraftData::craft_items_groups);
    t.Field("craft_requirements", &CraftData::craft_requirements);
    t.Field("craft_duration", &CraftData::craft_duration);
    t.Field("groups", &CraftData::groups);
  }
};

using CraftRef = std::shared_ptr<CraftData>;

}  // namespace Quarrow
