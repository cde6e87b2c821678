#pragma once
// An item: a resource, tool, food or piece of equipment that inventories hold.
#include <memory>
#include <string>

#include "colony/content/CraftData.h"
#include "colony/content/ItemType.h"

namespace Quarrow {

class ItemData : public CraftData {
 public:
  int priority = 0;    // preference when an item is chosen from a group
  int cargo_size = 1;  // inventory space one unit takes
  int trade_cost = 1;  // base price at traders

  virtual ItemType Type() const { return ItemType::Default; }
  // Units that fit into `cargo` space; a cargo size below 2 counts as 1.
  int GetQuantity(int cargo) const;

  // Every item of every item kind, sorted (sort_order, then title).
  static Registry<ItemData> item_list;
  static void Load(const std::string& folder = "");
  static std::shared_ptr<ItemData> Get(const std::string& id);
  static const Registry<ItemData>& GetAll() { return item_list; }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CraftData::Describe(t);
    t.Field("priority", &ItemData::priority);
    t.Field("cargo_size", &ItemData::cargo_size);
    t.Field("trade_cost", &ItemData::trade_cost);
  }
};

using ItemRef = std::shared_ptr<ItemData>;

}  // namespace Quarrow
