/*
 * Works out how a stock pays a cost, treating the group fillers as a flow problem. Make reserves
 * units for the cost's own item entries, lets each group draw greedily on what is left, then
 * reroutes units between groups until no short group can gain more. Items are referred to by their
 * index in one pool, which must be complete before the per-item tables are sized. Nothing is taken
 * from the stock here.
 */
#include "colony/content/CostPlan.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <string>
#include <unordered_set>

#include "colony/content/CraftCostData.h"
#include "colony/content/GroupData.h"
#include "colony/content/ItemData.h"

namespace Quarrow {

namespace {

// Item kinds in paying order: lowest priority first, one definition per id (the one look-ups find).
std::vector<std::shared_ptr<ItemData>> PayingOrder() {
  std::vector<std::shared_ptr<ItemData>> items;
  std::unordered_set<std::string> seen;
  for (const auto& def : ItemData::GetAll())
    if (def && seen.insert(def->id).second) items.push_back(def);
  // Stable, so items of equal priority keep their registry order.
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a->priority < b->priority; });
  return items;
}

struct Stock {
  std::shared_ptr<ItemData> item;
  int64_t held = 0;
  int64_t used = 0;  // by the cost's own entry
};

}  // namespace

CostPlan CostPlan::Make(const CraftCostData& cost, int multiply,
                        const std::function<int64_t(const ItemData&)>& held) {
  CostPlan plan;
  std::vector<Stock> pool;
  // Items are matched by id, so definitions sharing an id draw on one Stock and held is asked once
  // for it. A negative count is treated as 0.
  auto index_of = [&pool, &held](const std::shared_ptr<ItemData>& item) {
    for (size_t i = 0; i < pool.size(); ++i)
      if (pool[i].item->id == item->id) return i;
    pool.push_back({item, std::max<int64_t>(held(*item), 0), 0});
    return pool.size() - 1;
  };

  for (const auto& [item, q] : cost.items) {
    plan.items_missing.push_back(0);
    if (!item) continue;
    const int64_t need = std::max<int64_t>(int64_t{multiply} * q, 0);
    Stock& s = pool[index_of(item)];
    // Earlier entries for the same item have already claimed s.used. With 10 held, an entry of 4
    // taken 3 times needs 12, takes 10 and leaves 2 missing.
    const int64_t take = std::min(need, s.held - s.used);
    s.used += take;
    plan.items_missing.back() = need - take;
    if (take < need) plan.complete = false;
  }

  struct Share {
    const GroupData* group;
    int64_t missing;
    size_t entry;                 // in cost.fillers
    std::vector<size_t> members;  // pool indices, paying order
  };
  std::vector<Share> shares;
  plan.fillers_missing.assign(cost.fillers.size(), 0);
  // Counted apart from shares, because a filler asking nothing gets no Share while results are
  // reported by position in cost.fillers.
  size_t entry = 0;
  for (const auto& [group, q] : cost.fillers) {
    if (group && int64_t{multiply} * q > 0) shares.push_back({group.get(), int64_t{multiply} * q, entry, {}});
    ++entry;
  }
  if (!shares.empty()) {
    const std::vector<std::shared_ptr<ItemData>> order = PayingOrder();
    for (Share& share : shares)
      for (const auto& def : order)
        if (def->HasGroup(share.group)) share.members.push_back(index_of(def));
  }
  // Units reserved by the cost's own entries stay out of left, so rerouting never touches them.
  std::vector<int64_t> left(pool.size());
  for (size_t i = 0; i < pool.size(); ++i) left[i] = pool[i].held - pool[i].used;
  // flow[g][i]: units of item i that pay group g's share.
  std::vector<std::vector<int64_t>> flow(shares.size(), std::vector<int64_t>(pool.size(), 0));

  for (size_t g = 0; g < shares.size(); ++g)
    for (size_t i : shares[g].members) {
      const int64_t take = std::min(left[i], shares[g].missing);
      flow[g][i] += take;
      left[i] -= take;
      shares[g].missing -= take;
    }

  // A group still short looks for a chain: an item of its own that another group holds, which
  // that group gives up for another member of its own, … until some item still has units.
  for (size_t start = 0; start < shares.size(); ++start) {
    // Say group A accepts x or y, group B only x, both need 4, and 4 of each are held. A drew all
    // of x first, so B is short by 4. The search goes from B to x, to its holder A, to y with
    // units left; A moves to y and B gets x. Each pass covers at least one unit, so the loop ends.
    while (shares[start].missing > 0) {
      const size_t none = std::numeric_limits<size_t>::max();
      std::vector<size_t> via_group(pool.size(), none);  // the group that reached item i
      std::vector<size_t> via_item(shares.size(), none);  // the item through which group g was reached
      std::vector<bool> group_seen(shares.size(), false);
      std::deque<size_t> queue{start};
      group_seen[start] = true;
      size_t found = none;
      while (!queue.empty() && found == none) {
        const size_t g = queue.front();
        queue.pop_front();
        for (size_t i : shares[g].members) {
          if (via_group[i] != none) continue;
          via_group[i] = g;
          if (left[i] > 0) {
            found = i;
            break;
          }
          for (size_t h = 0; h < shares.size(); ++h)
            if (!group_seen[h] && flow[h][i] > 0) {
              group_seen[h] = true;
              via_item[h] = i;
              queue.push_back(h);
            }
        }
      }
      if (found == none) break;
      int64_t amount = std::min(shares[start].missing, left[found]);
      for (size_t i = found; via_group[i] != start;) {
        const size_t g = via_group[i];
        amount = std::min(amount, flow[g][via_item[g]]);
        i = via_item[g];
      }
      left[found] -= amount;
      // Each group between start and the found item gains at one item what it gives up at another,
      // so its own share stays as covered as before.
      for (size_t i = found;;) {
        const size_t g = via_group[i];
        flow[g][i] += amount;
        if (g == start) break;
        flow[g][via_item[g]] -= amount;
        i = via_item[g];
      }
      shares[start].missing -= amount;
    }
    if (shares[start].missing > 0) plan.complete = false;
  }

  for (const Share& share : shares) plan.fillers_missing[share.entry] = share.missing;
  for (size_t i = 0; i < pool.size(); ++i) {
    int64_t total = pool[i].used;
    for (size_t g = 0; g < shares.size(); ++g) total += flow[g][i];
    if (total > 0) plan.take.emplace_back(pool[i].item, total);
  }
  return plan;
}

// The stock is not consulted, so the item may be one of which none is held; null when no item kind
// carries the group.
std::shared_ptr<ItemData> CostPlan::RefundItem(const GroupData& group) {
  for (const auto& def : PayingOrder())
    if (def->HasGroup(&group)) return def;
  return nullptr;
}

}  // namespace Quarrow
