/*
 * Gives each inventory component a view, by id, of an item map kept in the save data; components
 * without an id of their own share the colony-wide map. Counting goes through Peek, while ordinary
 * changes go through AddItem, which applies the cargo limit and raises onInventoryChanged. Paying,
 * dropping and transferring first work out the amounts and then take them with negative AddItem
 * calls. Seeding and spilling write to the maps directly, and the colony-wide cost queries read
 * the same shared map.
 */
#include "colony/world/Inventory.h"

#include <algorithm>
#include <climits>

#include "colony/content/ColonyQueries.h"
#include "colony/content/CostPlan.h"
#include "colony/content/CraftData.h"
#include "colony/content/IntMath.h"
#include "colony/content/ItemUseData.h"
#include "colony/core/PhysicsTool.h"
#include "colony/core/UniqueID.h"
#include "colony/state/SaveData.h"
#include "colony/world/Item.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(Inventory, "Inventory");

engine::PerWorld<std::vector<Inventory*>> Inventory::inventory_list;

namespace {

// Looks the map up without asking for a new one, so counting leaves the save as it was. The
// pointer borrows from the save's record and is looked up again for each query.
const InventoryData* PeekMap(const std::string& uid) {
  const SaveData* save = SaveData::Get();
  if (!save) return nullptr;
  const std::shared_ptr<InventoryData>* found = save->inventories.Find(uid);
  return found ? found->get() : nullptr;
}

// Units held in the group (all units for no group); summed wide, so huge stacks cannot wrap.
int SumInGroup(const InventoryData* map, const GroupData* group) {
  if (!map) return 0;
  int64_t total = 0;
  for (const auto& [id, quantity] : map->items) {
    // Without a group, units whose definition is unknown still count; with one they cannot be
    // matched and are left out.
    if (!group) {
      total += quantity;
      continue;
    }
    auto def = ItemData::Get(id);
    if (def && def->HasGroup(group)) total += quantity;
  }
  return ClampToInt(total);
}

// Costs are asked of the colony-wide stock, whether or not a global inventory is in the scene.
int CountInGlobal(const GroupData* group) {
  return SumInGroup(PeekMap(SaveData::kGlobalInventory), group);
}

// This constant exists for its initialiser, which registers the answers with ColonyQueries during
// static initialisation.
const bool stock_answers_added = ColonyQueries::AddDefault([](ColonyQueries& q) {
  q.has_item = [](const ItemData& item, int quantity) {
    const InventoryData* map = PeekMap(SaveData::kGlobalInventory);
    return (map ? map->GetQuantity(item.id) : 0) >= quantity;
  };
  q.has_item_group = [](const GroupData& group, int quantity) { return CountInGlobal(&group) >= quantity; };
  q.plan_cost = [](const CraftCostData& cost, int multiply) {
    const InventoryData* map = PeekMap(SaveData::kGlobalInventory);
    return CostPlan::Make(cost, multiply, [map](const ItemData& item) {
      return int64_t{map ? map->GetQuantity(item.id) : 0};
    });
  };
  // Captures a copy of plan_cost, so it must come after the assignment above. Replacing plan_cost
  // later does not change this answer.
  q.has_cost = [plan = q.plan_cost](const CraftCostData& cost, int multiply) { return plan(cost, multiply).complete; };
});

}  // namespace

void Inventory::OnCreate() {
  inventory_list.push_back(this);
  selectable_.Reset(GetComponent<Selectable>());
  unique_id_.Reset(GetComponent<UniqueID>());
  ListenForRemoval();
}

// Runs at creation and again on the first frame; listening_ prevents a second callback. It stays
// false while there is no Selectable, so the later attempt can still connect.
void Inventory::ListenForRemoval() {
  if (listening_) return;
  Selectable* select = selectable_ ? selectable_.get() : GetComponent<Selectable>();
  if (!select) return;
  listening_ = true;
  // Every removal for good (death, kill, cancel) comes through here; an upgrade empties the
  // building's own stock before.
  select->onRemove.Add([this] { SpillContents(); }, this);
}

void Inventory::SpillContents() {
  SaveData* save = SaveData::Get();
  // The shared stock belongs to no single object, so it is never spilled. An object without an id
  // reads as the shared stock too and stops here.
  if (!save || UID() == SaveData::kGlobalInventory) return;
  std::shared_ptr<InventoryData>* found = save->inventories.Find(UID());
  if (!found || !*found || (*found)->items.empty()) return;
  std::shared_ptr<InventoryData> map = *found;
  // A snapshot, emptied first: whatever happens next, no unit is both here and out there.
  std::vector<std::pair<std::string, int>> contents;
  for (const auto& [id, quantity] : map->items)
    if (quantity > 0) contents.emplace_back(id, quantity);
  map->items = {};
  glm::vec3 ground(0.0f);
  const bool on_ground =
      PhysicsTool::FindGroundPosition(transform().position(), engine::MaskOf(engine::kFloorLayer), ground, 999.0f);
  bool to_stock = false;
  for (const auto& [id, quantity] : contents) {
    std::shared_ptr<ItemData> def = ItemData::Get(id);
    if (on_ground && def && Item::Create(def, ground, quantity)) continue;
    // No ground to lie on, or nothing to lie there as: the colony's stock keeps it.
    save->GetGlobalInventory()->AddItem(id, quantity);
    // Remembered so that the stock's listeners are told once, after the last stack, rather than
    // per item.
    to_stock = true;
  }
  onInventoryChanged.Invoke();
  // The units went straight into the save's map, which bypasses the stock component, so its notice
  // is raised by hand. There may be no such component in the scene.
  if (Inventory* stock = to_stock ? GetGlobal() : nullptr) stock->onInventoryChanged.Invoke();
}

void Inventory::OnFirstFrame() {
  // A Selectable added after this component is heard from its first frame on.
  ListenForRemoval();
  SaveData* save = SaveData::Get();
  if (!save) return;
  const std::string uid = UID();
  // The map's existence is the mark that it was seeded: one that exists but is empty does not get
  // the starting items again.
  if (save->HasInventory(uid)) return;
  // Only the first inventory to start on a map seeds it.
  std::shared_ptr<InventoryData> map = save->GetInventory(uid);
  // Seeding writes to the map itself, so the cargo limit does not cut it and no change notice is
  // raised.
  for (const ItemSet& set : starting_items)
    if (set.item) map->AddItem(set.item->id, set.quantity);
}

void Inventory::OnRemove() { std::erase(inventory_list.value(), this); }

Selectable* Inventory::GetSelectable() const { return selectable_.get(); }

std::string Inventory::UID() const {
  // An object made at run time may get its UniqueID after this component was created.
  const UniqueID* id = unique_id_ ? unique_id_.get() : GetComponent<UniqueID>();
  if (global || !id || !id->HasUID()) return SaveData::kGlobalInventory;
  return id->uid;
}

std::shared_ptr<InventoryData> Inventory::SData() const {
  SaveData* save = SaveData::Get();
  return save ? save->GetInventory(UID()) : nullptr;
}

const InventoryData* Inventory::Peek() const { return PeekMap(UID()); }

// A cargo_max of zero or less means no limit, and then cargo_bonus plays no part. Only the global
// flag lifts the limit, not sharing the colony-wide map for lack of an id.
int64_t Inventory::Capacity() const {
  if (cargo_max <= 0 || global) return INT_MAX;
  return int64_t{cargo_max} + cargo_bonus;
}

int64_t Inventory::Cargo() const {
  const InventoryData* map = Peek();
  if (!map) return 0;
  int64_t total = 0;
  for (const auto& [id, quantity] : map->items) {
    auto def = ItemData::Get(id);
    // A unit without a definition takes one space: three units of size 2 and four unknown ones
    // make 10.
    total += int64_t{quantity} * (def ? def->cargo_size : 1);
  }
  return total;
}

void Inventory::AddItem(const ItemData* item, int quantity) {
  if (!item) return;
  std::shared_ptr<InventoryData> map = SData();
  if (!map) return;
  const int64_t free = Capacity() - Cargo();
  // Negative quantities skip the limit, so taking works even from an overfull inventory. With 7
  // free and size 3, adding 5 needs 15 and is cut to 2; overfull counts as 0 free.
  const int64_t size = item->cargo_size;
  // An item of no size takes no space and is never cut.
  if (quantity > 0 && size > 0 && free < int64_t{quantity} * size) {
    quantity = static_cast<int>(std::max<int64_t>(free, 0) / size);
    if (quantity <= 0) {
      engine::Log::Info("Not enough space in inventory for " + item->title);
      return;
    }
  }
  map->AddItem(item->id, quantity);
  onInventoryChanged.Invoke();
}

void Inventory::Transfer(Inventory* target) {
  // Two components can share one map through their id; a transfer between them would only add and
  // take back the same units.
  if (!target || target == this || target->UID() == UID()) return;
  const InventoryData* map = Peek();
  if (!map) return;
  int64_t used = target->Cargo();
  const int64_t capacity = target->Capacity();
  // A snapshot: adding to the target must not disturb the walk.
  std::vector<std::pair<std::string, int>> entries;
  for (const auto& [id, quantity] : map->items) entries.emplace_back(id, quantity);
  std::vector<std::pair<std::shared_ptr<ItemData>, int>> moved;
  for (const auto& [id, quantity] : entries) {
    auto def = ItemData::Get(id);
    if (!def) continue;
    const int64_t size = def->cargo_size;
    // With capacity 10, 4 used and size 4, one of three units fits and used becomes 8 for the next
    // item. An overfull target gives no positive room, so nothing moves.
    const int64_t room = size > 0 ? (capacity - used) / size : 0;
    const int64_t q = std::min<int64_t>(quantity, room);
    if (q < 1) continue;
    target->AddItem(def.get(), static_cast<int>(q));
    used += q * size;
    moved.emplace_back(def, static_cast<int>(q));
  }
  // The amounts were already limited to the target's room, so what is taken here matches what was
  // added there.
  for (const auto& [def, q] : moved) AddItem(def.get(), -q);
  // The notices from AddItem come while moved units are still counted on both sides; these follow
  // once both maps are settled.
  if (!moved.empty()) {
    onInventoryChanged.Invoke();
    target->onInventoryChanged.Invoke();
  }
}

void Inventory::DropItem(const std::shared_ptr<ItemData>& item, const glm::vec3& pos, int quantity) {
  if (!item) return;
  // Drops no more than is held: with 3 held and 5 asked for, 3 are dropped.
  const int q = std::min(CountItem(item.get()), quantity);
  // A count of none or less would add to the inventory instead of taking from it.
  if (q <= 0) return;
  AddItem(item.get(), -q);
  Item::Create(item, pos, q);
}

// Needs a non-null craftable, which both the check and the payment test before calling.
CostPlan Inventory::PlanCraftCost(const CraftData* craftable, int multiply) const {
  return CostPlan::Make(craftable->GetCraftCost(), multiply,
                        [this](const ItemData& item) { return int64_t{CountItem(&item)}; });
}

bool Inventory::HasCraftCost(const CraftData* craftable, int multiply) const {
  return craftable && PlanCraftCost(craftable, multiply).complete;
}

void Inventory::PayCraftCost(const CraftData* craftable, int multiply) {
  if (!craftable) return;
  // Uses the same plan as HasCraftCost but does not look at `complete`, so affordability is for
  // the caller to ask first. The loop keeps the temporary plan alive because it binds to a member
  // of it.
  for (const auto& [item, q] : PlanCraftCost(craftable, multiply).take) AddItem(item.get(), ClampToInt(-q));
}

void Inventory::RefundCraftCost(const CraftData* craftable, int multiply) {
  if (!craftable) return;
  const CraftCostData cost = craftable->GetCraftCost();
  // Refunds go through AddItem, so a limited inventory cuts what does not fit.
  for (const auto& [item, q] : cost.items) AddItem(item.get(), MulClamped(multiply, q));
  // What was paid for a group is not recorded: it comes back as the item a payment spends first.
  for (const auto& [group, q] : cost.fillers)
    if (group && q > 0)
      if (std::shared_ptr<ItemData> item = CostPlan::RefundItem(*group)) AddItem(item.get(), MulClamped(multiply, q));
}

void Inventory::PayItemGroup(const GroupData* group, int quantity) {
  if (quantity < 1 || !group) return;
  std::vector<std::shared_ptr<ItemData>> items = ItemData::GetAll();
  // Lowest priority is spent first, and the stable sort keeps definition order among equals. With
  // 3 units at priority 1 and 5 at priority 2, paying 4 takes 3 and then 1. When too few are held
  // it takes what there is.
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a->priority < b->priority; });
  int remaining = quantity;
  std::vector<std::pair<const ItemData*, int>> taken;
  for (const auto& def : items) {
    if (remaining < 1) break;
    if (!def || !def->HasGroup(group)) continue;
    const int take = std::min(CountItem(def.get()), remaining);
    if (take >= 1) {
      taken.emplace_back(def.get(), take);
      remaining -= take;
    }
  }
  for (const auto& [def, take] : taken) AddItem(def, -take);
}

// A null item counts as zero held and so gives no result.
std::optional<ItemSet> Inventory::GetItem(const std::shared_ptr<ItemData>& item) const {
  const int q = CountItem(item.get());
  if (q <= 0) return std::nullopt;
  return ItemSet(item, q);
}

std::optional<ItemSet> Inventory::GetItem(ItemType type, const GroupData* group) const {
  const InventoryData* map = Peek();
  if (!map) return std::nullopt;
  std::optional<ItemSet> best;
  for (const auto& [id, quantity] : map->items) {
    auto def = ItemData::Get(id);
    if (!def || def->Type() != type || !def->HasGroup(group)) continue;
    // Highest priority wins, the reverse of the order in PayItemGroup; a tie keeps the first one
    // met.
    if (!best || def->priority > best->item->priority) best = ItemSet(def, quantity);
  }
  return best;
}

std::optional<ItemSet> Inventory::GetItem(ItemType type, const GroupData* group, AttributeType attr) const {
  if (attr == AttributeType::None) return GetItem(type, group);
  const InventoryData* map = Peek();
  if (!map) return std::nullopt;
  std::optional<ItemSet> best;
  int best_value = 0;
  for (const auto& [id, quantity] : map->items) {
    auto def = ItemData::Get(id);
    if (!def || def->Type() != type || !def->HasGroup(group)) continue;
    auto use = std::dynamic_pointer_cast<ItemUseData>(def);
    if (!use) continue;
    const int value = use->GetUseValue(attr);
    // The use value decides before priority: 20 at priority 1 beats 10 at priority 5. The first
    // candidate is accepted whatever its value, so one below zero can still be chosen.
    if (!best || value > best_value || (value == best_value && def->priority > best->item->priority)) {
      best = ItemSet(def, quantity);
      best_value = value;
    }
  }
  return best;
}

std::vector<ItemSet> Inventory::GetItems(const GroupData* group) const {
  std::vector<ItemSet> out;
  const InventoryData* map = Peek();
  if (!map) return out;
  for (const auto& [id, quantity] : map->items) {
    auto def = ItemData::Get(id);
    if (def && def->HasGroup(group)) out.emplace_back(def, quantity);
  }
  return out;
}

int Inventory::CountItem(const ItemData* item) const {
  const InventoryData* map = Peek();
  return item && map ? map->GetQuantity(item->id) : 0;
}

int Inventory::CountItemGroup(const GroupData* group) const {
  return SumInGroup(Peek(), group);
}

int Inventory::CountItems() const {
  const InventoryData* map = Peek();
  return map ? map->GetTotal() : 0;
}

int Inventory::GetCargo() const { return ClampToInt(Cargo()); }
int Inventory::GetCargoMax() const { return ClampToInt(Capacity()); }
// Goes below zero when overfull: 12 held against a limit of 10 gives -2.
int Inventory::CountAvailableCargo() const { return ClampToInt(Capacity() - Cargo()); }

// Finds only a component with the global flag, not one that merely shares the colony-wide map.
Inventory* Inventory::GetGlobal() {
  for (Inventory* inv : inventory_list)
    if (inv->global) return inv;
  return nullptr;
}

Inventory* Inventory::Get(const std::string& uid) {
  if (uid.empty()) return nullptr;
  for (Inventory* inv : inventory_list)
    if (inv->UID() == uid) return inv;
  return nullptr;
}

// Reaches the stock even with no global component in the scene. Changes made through this map
// bypass the cargo limit and onInventoryChanged.
std::shared_ptr<InventoryData> Inventory::GetGlobalData() {
  SaveData* save = SaveData::Get();
  return save ? save->GetGlobalInventory() : nullptr;
}

}  // namespace Quarrow
