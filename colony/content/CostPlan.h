#pragma once
// Which units of a stock pay a cost, each unit counted once: the cost's own items first, then
// its group fillers from what is left, lowest priority first. When one group took units that
// another group needs, the first is moved onto others of its members, so a cost is met whenever
// the stock can meet it at all. Checks and payments follow the same plan.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Quarrow {

class GroupData;
class ItemData;
struct CraftCostData;

struct CostPlan {
  // Every unit of the cost is covered.
  bool complete = true;
  // Units of each entry left uncovered, in the cost's order (0 for an entry asking nothing), so a
  // display marks exactly the entries the payment cannot cover.
  std::vector<int64_t> items_missing;
  std::vector<int64_t> fillers_missing;
  // Units to take per item (its own entry and its group shares together), as far as held.
  std::vector<std::pair<std::shared_ptr<ItemData>, int64_t>> take;

  // `held` answers the units the stock holds of an item; the cost is taken `multiply` times.
  static CostPlan Make(const CraftCostData& cost, int multiply, const std::function<int64_t(const ItemData&)>& held);
  // The item a group's share is given back as: the one a payment spends first.
  static std::shared_ptr<ItemData> RefundItem(const GroupData& group);
};

}  // namespace Quarrow
