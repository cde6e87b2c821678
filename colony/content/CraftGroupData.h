#pragma once
// A random choice among several definitions, used wherever a single definition is expected for
// creation (a factory product, a colonist or NPC to create).
#include <memory>
#include <string>
#include <vector>

#include "colony/content/CraftData.h"

namespace Quarrow {

class CraftGroupData : public CraftData {
 public:
  std::vector<std::shared_ptr<CraftData>> values;

  // A uniformly random element of `values`; none when it is empty.
  std::shared_ptr<CraftData> GetRandomData() const;
  // A uniformly random element of `values` not in `existing`; none when all are.
  std::shared_ptr<CraftData> GetRandomUniqueData(const std::vector<std::shared_ptr<CraftData>>& existing) const;
  // The definition to create for `data`: itself unless it is a group, otherwise a random member,
  // resolved again. None for an empty group, or for groups nested deeper than kMaxGroupDepth
  // (a group that contains itself).
  static std::shared_ptr<CraftData> ResolveRandom(const std::shared_ptr<CraftData>& data);

  // Every craft group, in load order.
  static Registry<CraftGroupData> craft_group_list;
  static void Load(const std::string& folder = "");
  static std::shared_ptr<CraftGroupData> Get(const std::string& id);
  static const Registry<CraftGroupData>& GetAll() { return craft_group_list; }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CraftData::Describe(t);
    t.Field("values", &CraftGroupData::values);
  }
};

}  // namespace Quarrow
