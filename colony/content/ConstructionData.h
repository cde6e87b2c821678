#pragma once
// A building kind, built on building slots and upgraded into other kinds.
#include <memory>
#include <string>
#include <vector>

#include "colony/content/CraftData.h"

namespace Quarrow {

class ItemData;

class ConstructionData : public CraftData {
 public:
  int build_limit = 0;  // above 0: the most buildings of this kind that may exist
  // Kinds that count as this kind when buildings are counted.
  std::vector<std::shared_ptr<ConstructionData>> equivalents;
  std::vector<std::shared_ptr<ConstructionData>> upgrades;  // what this building can become

  // The quantity of the first item cost entry for `item`, or 0.
  int GetItemCost(const ItemData* item) const;

  // Every building kind, sorted (sort_order, then title).
  static Registry<ConstructionData> construction_list;
  static void Load(const std::string& folder = "");
  static std::shared_ptr<ConstructionData> Get(const std::string& id);
  static const Registry<ConstructionData>& GetAll() { return construction_list; }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CraftData::Describe(t);
    t.Field("build_limit", &ConstructionData::build_limit);
    t.Field("equivalents", &ConstructionData::equivalents);
    t.Field("upgrades", &ConstructionData::upgrades);
  }
};

}  // namespace Quarrow
