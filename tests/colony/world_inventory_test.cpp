// Inventories over the world state's item maps: capacity in cargo, transfers, costs paid from
// and refunded to the colony's stock, look-ups, the shared global map and its starting items.
#include <gtest/gtest.h>

#include <climits>

#include "colony/content/ConstructionData.h"
#include "colony/world/Inventory.h"
#include "colony/world/Item.h"
#include "colony/world/Spawnable.h"
#include "engine/core/Log.h"
#include "world_test_support.h"

namespace Quarrow::Testing {
namespace {

// Checks inventories as counted views over item maps kept in the save data, with one map per
// unique id and one shared map for the colony. Each test makes objects through MakeInventory,
// changes them by adding, paying, transferring or dropping, then reads the counts back from the
// component or straight from the map. Some tests write to the map directly, which skips the
// capacity rules and lets them set up contents that AddItem would refuse. Starting items are the
// exception in timing: they arrive with the first world step, not when the object is started.
class InventoryTest : public WorldTest {
 protected:
  // A local inventory under its own id (global false), or a global one.
  Inventory* MakeInventory(const std::string& uid, int cargo_max, bool global = false) {
    engine::GameObject* o = Make<UniqueID, Inventory>("Inventory " + uid);
    o->GetComponent<UniqueID>()->uid = uid;
    Inventory* inv = o->GetComponent<Inventory>();
    inv->global = global;
    inv->cargo_max = cargo_max;
    Start(o);
    return inv;
  }
  static const ItemData* I(const std::string& id) { return ItemData::Get(id).get(); }
  static std::shared_ptr<ItemData> S(const std::string& id) { return ItemData::Get(id); }
  static const GroupData* G(const std::string& path) { return engine::Content::Load<GroupData>(path).get(); }
};

// Wood has size 1 and stone size 3. An addition is cut to the whole units that fit, and only one
// of which nothing fits logs a message and raises no callback.
TEST_F(InventoryTest, AdditionsAreCutToTheFreeCargo) {
  Inventory* bag = MakeInventory("bag", 10);
  int changes = 0;
  bag->onInventoryChanged.Add([&] { ++changes; });
  bag->AddItem(I("wood"), 8);
  engine::LogCapture log;
  bag->AddItem(I("wood"), 5);
  EXPECT_EQ(bag->CountItem(I("wood")), 10) << "2 of the 5 fit";
  bag->AddItem(I("wood"), -8);
  bag->AddItem(I("stone"), 1);  // size 3 into 8 free
  // The bag holds 2 wood and 1 stone, so 5 of 10 cargo are used. The 5 free take one stone of size
  // 3, and the 2 left over are too few for another.
  bag->AddItem(I("stone"), 5);  // 5 free: cut to 1
  EXPECT_EQ(bag->CountItem(I("stone")), 2);
  EXPECT_EQ(bag->GetCargo(), 2 + 2 * 3);
  EXPECT_FALSE(log.Contains("Not enough space"));
  bag->AddItem(I("stone"), 1);  // 2 free, a size-3 item
  EXPECT_TRUE(log.Contains("Not enough space in inventory for Stone"));
  EXPECT_EQ(bag->CountItem(I("stone")), 2);
  EXPECT_EQ(changes, 5) << "no change, no callback";
  EXPECT_EQ(bag->CountAvailableCargo(), 2);
  EXPECT_EQ(bag->GetCargoMax(), 10);
  // The bonus is added to cargo_max, making 15. With 8 used there are 7 free, so the stone refused
  // above now fits and raises the sixth callback.
  bag->SetCargoBonus(5);
  EXPECT_EQ(bag->GetCargoMax(), 15);
  bag->AddItem(I("stone"), 1);
  EXPECT_EQ(bag->CountItem(I("stone")), 3);
  // A null item is ignored, so the callback count stays at 6.
  bag->AddItem(nullptr, 3);
  EXPECT_EQ(changes, 6);
}

TEST_F(InventoryTest, TakingAwayIsNeverLimitedAndSizeZeroIsNeverCut) {
  Inventory* bag = MakeInventory("bag", 10);
  bag->SetCargoBonus(10);
  bag->AddItem(I("wood"), 20);
  // Lowering the bonus removes nothing: 20 wood stay in a bag of 10, and the free cargo is
  // reported as 10 - 20 = -10 rather than 0.
  bag->SetCargoBonus(0);  // now over its capacity
  EXPECT_TRUE(bag->IsMax());
  EXPECT_EQ(bag->CountAvailableCargo(), -10);
  bag->AddItem(I("feather"), 7);  // takes no space, even in a full bag
  EXPECT_EQ(bag->CountItem(I("feather")), 7);
  bag->AddItem(I("wood"), -15);
  EXPECT_EQ(bag->CountItem(I("wood")), 5);
  // Taking away more than is held is accepted. 5 - 99 falls below zero, and the entry is erased
  // instead of being kept as a negative count.
  bag->AddItem(I("wood"), -99);
  EXPECT_FALSE(bag->SData()->items.Contains("wood")) << "an entry at 0 or less goes";
  EXPECT_TRUE(bag->GetItems().size() == 1 && bag->GetItems()[0].item == S("feather"));
}

TEST_F(InventoryTest, CargoArithmeticIsWideEnoughForTheLargestCounts) {
  // 2147483647 planks of size 2 cannot wrap into a negative (free) cargo.
  Inventory* vault = MakeInventory("vault", 10);
  // The capacity becomes 10 + 2147483647 = 2147483657, which is past the int range, so the sum has
  // to be made in 64 bits.
  vault->SetCargoBonus(INT_MAX);
  vault->AddItem(I("plank"), INT_MAX);
  // At size 2 the 2147483657 cargo takes 1073741828 planks, and the odd unit stays unused.
  EXPECT_EQ(vault->CountItem(I("plank")), (int64_t{INT_MAX} + 10) / 2);
  EXPECT_TRUE(vault->IsMax());

  // A stack whose cargo exceeds 32 bits still counts as full.
  Inventory* bag = MakeInventory("bag", 100);
  // SetItem writes the map directly, past the cut in AddItem. 1073741824 planks of size 2 need
  // 2147483648 cargo, one more than an int holds; GetCargo must report INT_MAX and not a negative
  // number that would look like free space.
  bag->SData()->SetItem("plank", 1 << 30);
  EXPECT_TRUE(bag->IsMax());
  EXPECT_EQ(bag->GetCargo(), INT_MAX);
  EXPECT_LE(bag->CountAvailableCargo(), 0);
  engine::LogCapture log;
  bag->AddItem(I("wood"), 1);
  EXPECT_EQ(bag->CountItem(I("wood")), 0);
  EXPECT_TRUE(log.Contains("Not enough space in inventory for Wood"));
  // Zero times a cost asks for nothing, so it passes although the bag holds no wood. INT_MAX times
  // the hut's 5 wood is beyond 32 bits and must not wrap into a small amount that seems
  // affordable.
  EXPECT_TRUE(bag->HasCraftCost(ConstructionData::Get("hut").get(), 0));
  EXPECT_FALSE(bag->HasCraftCost(ConstructionData::Get("hut").get(), INT_MAX));
}

// Global inventories ignore their cargo_max, here 5 and 1, and read and write the same map, so an
// addition through one shows in the others at once.
TEST_F(InventoryTest, AGlobalInventoryTakesAnyAmountAndSharesTheColonysMap) {
  Inventory* first = MakeInventory("hq", 5, true);
  Inventory* second = MakeInventory("depot", 1, true);
  engine::GameObject* plain = Start(Make<Inventory>("No id"));
  // The flag is cleared, yet the object still uses the shared map because it has no UniqueID to
  // name a map of its own.
  plain->GetComponent<Inventory>()->global = false;
  first->AddItem(I("stone"), 1000);
  EXPECT_EQ(first->CountItem(I("stone")), 1000);
  EXPECT_EQ(second->CountItem(I("stone")), 1000);
  EXPECT_EQ(plain->GetComponent<Inventory>()->CountItem(I("stone")), 1000) << "no unique id: the global map";
  EXPECT_EQ(first->UID(), "_GLOBAL_");
  EXPECT_EQ(Inventory::GetGlobal(), first);
  EXPECT_EQ(Inventory::GetGlobalData()->GetQuantity("stone"), 1000);
  // The shared map's id finds the global inventory started first, while an empty id finds nothing
  // and does not fall back to the global one.
  EXPECT_EQ(Inventory::Get("_GLOBAL_"), first);
  EXPECT_EQ(Inventory::Get(""), nullptr);
  Inventory* bag = MakeInventory("bag", 10);
  EXPECT_EQ(Inventory::Get("bag"), bag);
  EXPECT_EQ(bag->CountItem(I("stone")), 0);
  // Source and target differ as components but share one map. The 1000 stones must be neither
  // doubled nor lost.
  first->Transfer(second);  // the same map: nothing moves
  EXPECT_EQ(first->CountItem(I("stone")), 1000);
}

TEST_F(InventoryTest, TransferMovesInMapOrderUntilTheTargetIsFull) {
  // A cargo_max of 0 means no limit, not no room. Several tests here use it to stock an inventory
  // freely.
  Inventory* from = MakeInventory("from", 0);
  Inventory* to = MakeInventory("to", 4);
  from->AddItem(I("plank"), 3);
  from->AddItem(I("wood"), 5);
  // This goes straight into the map because an id without a definition has no ItemData to pass to
  // AddItem. A transfer leaves such an entry where it is.
  from->SData()->AddItem("ghost", 2);  // content removed since the save
  from->AddItem(I("feather"), 4);
  std::vector<std::string> calls;
  from->onInventoryChanged.Add([&] { calls.push_back("from"); });
  to->onInventoryChanged.Add([&] { calls.push_back("to"); });
  // The target has 4 cargo. Planks come first and have size 2, so two of the three move and fill
  // it, and the wood behind them stays.
  from->Transfer(to);
  EXPECT_EQ(to->CountItem(I("plank")), 2);
  EXPECT_EQ(to->CountItem(I("wood")), 0);
  EXPECT_EQ(from->CountItem(I("plank")), 1);
  EXPECT_EQ(from->CountItem(I("wood")), 5);
  EXPECT_EQ(from->CountItem(I("feather")), 4) << "no size: never moved";
  EXPECT_EQ(from->SData()->GetQuantity("ghost"), 2);
  ASSERT_FALSE(calls.empty());
  // Only the last two calls are compared, so single moves may raise callbacks of their own before
  // the closing pair, source first and then target.
  EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()), (std::vector<std::string>{"from", "to"}));

  calls.clear();
  from->Transfer(to);  // full: nothing moves, nothing is raised
  EXPECT_TRUE(calls.empty());
  Inventory* big = MakeInventory("big", 100);
  // With 100 cargo the remaining plank and all 5 wood move, 7 cargo in total. The null target
  // afterwards must simply do nothing.
  from->Transfer(big);
  EXPECT_EQ(big->CountItem(I("plank")), 1);
  EXPECT_EQ(big->CountItem(I("wood")), 5);
  EXPECT_TRUE(from->CountItem(I("plank")) == 0 && from->CountItem(I("wood")) == 0);
  from->Transfer(nullptr);
}

TEST_F(InventoryTest, GroupPaymentSpendsTheLowerPriorityFirst) {
  struct Case {
    int scrap, iron, pay;
    int scrap_left, iron_left;
  };
  const Case cases[] = {
      {3, 10, 5, 0, 8},   // all of the first, then the second
      {3, 10, 2, 1, 10},  // the first alone suffices
      {1, 1, 5, 0, 0},    // less than asked: pays what it has
      {3, 10, 0, 3, 10},  // nothing to pay
  };
  for (const Case& c : cases) {
    // The id is built from the amounts so that each case gets its own map: pay53, pay23, pay51 and
    // pay03. With a shared id a case would start with what the one before it left over.
    Inventory* inv = MakeInventory("pay" + std::to_string(c.pay) + std::to_string(c.scrap), 0);
    inv->AddItem(I("scrap"), c.scrap);
    inv->AddItem(I("iron"), c.iron);
    // Wood is outside the metal group and serves as a witness that a group payment touches members
    // only.
    inv->AddItem(I("wood"), 4);
    inv->PayItemGroup(G("groups/metal"), c.pay);
    EXPECT_EQ(inv->CountItem(I("scrap")), c.scrap_left) << c.pay;
    EXPECT_EQ(inv->CountItem(I("iron")), c.iron_left) << c.pay;
    EXPECT_EQ(inv->CountItem(I("wood")), 4);
    // A null group pays nothing here, although CountItemGroup takes null to mean every entry. If
    // payment read it the same way, it would spend unrelated items.
    inv->PayItemGroup(nullptr, 3);
    EXPECT_EQ(inv->CountItem(I("wood")), 4) << "no group: nothing";
  }
}

TEST_F(InventoryTest, CostsArePaidTestedAndRefunded) {
  const ConstructionData* hut = ConstructionData::Get("hut").get();  // wood 5, 2 of the metal group
  // The inventory has to be global, since the check made on the construction data itself looks
  // only at the colony's stock.
  Inventory* stock = MakeInventory("stock", 0, true);
  stock->AddItem(I("wood"), 10);
  stock->AddItem(I("iron"), 3);
  stock->AddItem(I("scrap"), 1);
  // Two huts need 10 wood and 4 metal, which is exactly what is held: 10 wood and 3 iron + 1
  // scrap. A third would need 15 wood.
  EXPECT_TRUE(stock->HasCraftCost(hut, 2));
  EXPECT_FALSE(stock->HasCraftCost(hut, 3));
  EXPECT_FALSE(stock->HasCraftCost(nullptr, 1));
  EXPECT_TRUE(hut->HasCraftCost()) << "the content's check asks the colony's stock";
  // One hut takes 5 wood and 2 metal. The single scrap goes first and one iron covers the rest.
  stock->PayCraftCost(hut, 1);
  EXPECT_EQ(stock->CountItem(I("wood")), 5);
  EXPECT_EQ(stock->CountItem(I("scrap")), 0);
  EXPECT_EQ(stock->CountItem(I("iron")), 2);
  // Two huts give back 10 wood and 4 metal. A refund does not know which metals were paid, so the
  // mix can change: all 4 return as scrap and the iron stays at 2.
  stock->RefundCraftCost(hut, 2);
  EXPECT_EQ(stock->CountItem(I("wood")), 15);
  EXPECT_EQ(stock->CountItem(I("iron")), 2);
  EXPECT_EQ(stock->CountItem(I("scrap")), 4) << "the group's share back as the metal a payment spends first";
  stock->PayCraftCost(nullptr, 1);
  stock->RefundCraftCost(nullptr, 1);
  // With both metals gone, the 15 wood left are more than enough but the group share cannot be
  // met, so the whole cost fails.
  stock->AddItem(I("iron"), -2);
  stock->AddItem(I("scrap"), -4);
  EXPECT_FALSE(hut->HasCraftCost());
}

// A unit that pays an item's own entry does not pay a group's share as well, however the item
// and the groups overlap; the check, the content's check and the payment agree.
TEST_F(InventoryTest, EachUnitOfTheStockPaysOneEntryOfACost) {
  content.Write("assets/items/alloy.json", R"({ "@type": "ItemData", "id": "alloy", "title": "Alloy",
      "groups": ["groups/metal", "groups/resources"] })");
  // The registries are emptied and read again so that the alloy just written can be looked up by
  // id.
  test_support::ClearRegistries();
  test_support::LoadAllRegistries();
  using Counts = std::vector<std::pair<std::string, int>>;
  struct Case {
    const char* what;
    Counts items;   // the cost's own items
    Counts groups;  // its fillers, by group path
    Counts stock;
    bool has;
    Counts left;    // after paying, when it has
  };
  // In the wood and stone case, 8 of the 10 wood pay the item entry, leaving 2 wood and 3 stone
  // for 4 resources. Stone goes first, then 1 wood, so 1 wood is left. In the first case the 2
  // scrap are used up by their own entry and nothing remains for the metal share.
  const Case cases[] = {
      {"scrap and the metal it is", {{"scrap", 2}}, {{"groups/metal", 2}}, {{"scrap", 2}}, false, {}},
      {"four scrap", {{"scrap", 2}}, {{"groups/metal", 2}}, {{"scrap", 4}}, true, {{"scrap", 0}}},
      {"scrap and iron", {{"scrap", 2}}, {{"groups/metal", 2}}, {{"scrap", 2}, {"iron", 2}}, true,
       {{"scrap", 0}, {"iron", 0}}},
      {"wood alone for wood and resources", {{"wood", 8}}, {{"groups/resources", 4}}, {{"wood", 8}}, false, {}},
      {"wood and stone", {{"wood", 8}}, {{"groups/resources", 4}}, {{"wood", 10}, {"stone", 3}}, true,
       {{"wood", 1}, {"stone", 0}}},
      // The metal share first takes the alloy (lowest priority); the resources need it, so the
      // metal moves on to the scrap.
      {"one alloy for two groups", {}, {{"groups/metal", 1}, {"groups/resources", 1}}, {{"alloy", 1}, {"scrap", 1}},
       true, {{"alloy", 0}, {"scrap", 0}}},
      {"one alloy alone", {}, {{"groups/metal", 1}, {"groups/resources", 1}}, {{"alloy", 1}}, false, {}},
  };
  Inventory* stock = MakeInventory("stock", 0, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConstructionData kind;
    for (const auto& [id, q] : c.items) kind.craft_items.push_back({S(id), q});
    for (const auto& [path, q] : c.groups)
      kind.craft_items_groups.push_back({engine::Content::Load<GroupData>(path), q});
    // All cases use the one colony map, so it is emptied directly before each case is stocked.
    stock->SData()->items = {};
    for (const auto& [id, q] : c.stock) stock->AddItem(I(id), q);
    EXPECT_EQ(stock->HasCraftCost(&kind, 1), c.has);
    EXPECT_EQ(kind.HasCraftCost(), c.has) << "the content's check";
    // A payment is made only when the check passed, so the refused cases have no remaining amounts
    // to compare.
    if (!c.has) continue;
    stock->PayCraftCost(&kind, 1);
    for (const auto& [id, q] : c.left) EXPECT_EQ(stock->CountItem(I(id)), q) << id;
  }
}

TEST_F(InventoryTest, LookUpsByKindGroupAndAttribute) {
  Inventory* pantry = MakeInventory("pantry", 0);
  pantry->AddItem(I("bread"), 2);
  pantry->AddItem(I("soup"), 1);
  pantry->AddItem(I("apple"), 4);
  pantry->AddItem(I("water"), 3);
  pantry->AddItem(I("wood"), 6);
  pantry->AddItem(I("plank"), 1);
  const GroupData* food = G("groups/food");
  // Turns the optional result into an id, with "none" for no match, so that each expectation reads
  // as one word.
  auto pick = [&](ItemType type, const GroupData* group, AttributeType attr) {
    std::optional<ItemSet> set = pantry->GetItem(type, group, attr);
    return set ? set->item->id : std::string("none");
  };
  EXPECT_EQ(pick(ItemType::Consumable, food, AttributeType::Hunger), "soup");
  EXPECT_EQ(pick(ItemType::Consumable, food, AttributeType::Thirst), "water");
  EXPECT_EQ(pick(ItemType::Consumable, food, AttributeType::None), "water") << "highest priority";
  // A null group filters nothing here, so the item type alone decides between the entries.
  EXPECT_EQ(pick(ItemType::Default, nullptr, AttributeType::None), "wood");
  EXPECT_EQ(pick(ItemType::Equipment, nullptr, AttributeType::None), "none");
  pantry->AddItem(I("soup"), -1);
  EXPECT_EQ(pick(ItemType::Consumable, food, AttributeType::Hunger), "apple") << "equal hunger: higher priority";
  EXPECT_EQ(pantry->GetItem(S("soup")), std::nullopt);
  ASSERT_TRUE(pantry->GetItem(S("apple")));
  EXPECT_EQ(pantry->GetItem(S("apple"))->quantity, 4);

  EXPECT_EQ(pantry->CountItemGroup(food), 9);
  EXPECT_EQ(pantry->CountItemGroup(G("groups/resources")), 7);
  pantry->SData()->AddItem("ghost", 5);
  // 2 bread, 4 apples, 3 water, 6 wood, 1 plank and the 5 units without a definition make 21.
  // Counting reads the map only, whereas GetItems has to skip ids it cannot resolve.
  EXPECT_EQ(pantry->CountItemGroup(nullptr), 21) << "with no group every entry counts";
  EXPECT_EQ(pantry->CountItems(), 21);
  EXPECT_EQ(pantry->GetItems(nullptr).size(), 5u) << "ids without a definition are skipped";
  EXPECT_EQ(pantry->GetItems(food).size(), 3u);
  // The plank counts 2 for its size, and the 5 units without a definition count 1 each, so unknown
  // content still takes up room.
  EXPECT_EQ(pantry->GetCargo(), 2 + 4 + 3 + 6 + 2 + 5);
  EXPECT_TRUE(pantry->HasItemGroup(food, 9));
  EXPECT_FALSE(pantry->HasItemGroup(food, 10));
  EXPECT_TRUE(pantry->HasItem(I("wood"), 6));
  EXPECT_TRUE(MakeInventory("empty", 0)->IsEmpty());
}

TEST_F(InventoryTest, DropLaysWhatIsHeldInTheWorld) {
  Inventory* bag = MakeInventory("bag", 0);
  bag->AddItem(I("wood"), 3);
  // Five are asked for but three are held, so one pile of 3 is laid down and the bag ends empty.
  bag->DropItem(S("wood"), {4, 0, 4}, 5);
  EXPECT_EQ(bag->CountItem(I("wood")), 0);
  ASSERT_EQ(Item::GetAll().size(), 1u);
  EXPECT_EQ(Item::GetAll()[0]->quantity, 3);
  EXPECT_EQ(Item::GetAll()[0]->transform().position(), glm::vec3(4, 0, 4));
  bag->AddItem(I("wood"), 3);
  bag->DropItem(S("wood"), {0, 0, 0}, -2);  // a negative count must not add to the bag
  bag->DropItem(S("stone"), {0, 0, 0}, 1);  // not held
  EXPECT_EQ(bag->CountItem(I("wood")), 3);
  EXPECT_EQ(Item::GetAll().size(), 1u);
}

TEST_F(InventoryTest, StartingItemsSeedAMapOnce) {
  // Sets the fields before the object is started and leaves starting it to the caller, so the
  // order of the three starts stays visible below.
  auto with_start = [&](const std::string& name, bool global, const std::string& uid) {
    engine::GameObject* o = Make<UniqueID, Inventory>(name);
    o->GetComponent<UniqueID>()->uid = uid;
    Inventory* inv = o->GetComponent<Inventory>();
    inv->global = global;
    inv->cargo_max = 0;
    // The last entry has no item and must be skipped without stopping the seeding of the others.
    inv->starting_items = {ItemSet(S("wood"), 10), ItemSet(S("iron"), 2), ItemSet(nullptr, 5)};
    return o;
  };
  engine::GameObject* a = with_start("Global A", true, "");
  engine::GameObject* b = with_start("Global B", true, "");
  engine::GameObject* box = with_start("Box", false, "box_1");
  Start(a);
  Start(b);
  Start(box);
  // A look-up before the first frame makes no map, so it cannot cost the seeding.
  EXPECT_EQ(a->GetComponent<Inventory>()->CountItem(I("wood")), 0);
  EXPECT_FALSE(SaveData::Get()->HasInventory("_GLOBAL_"));
  world->Step(0.01f);
  EXPECT_EQ(Inventory::GetGlobalData()->GetQuantity("wood"), 10) << "two global inventories seed it once";
  EXPECT_EQ(Inventory::GetGlobalData()->GetQuantity("iron"), 2);
  EXPECT_EQ(SaveData::Get()->GetInventory("box_1")->GetQuantity("wood"), 10);

  // Spent down to nothing, a map is not seeded again in a later scene.
  a->GetComponent<Inventory>()->AddItem(I("wood"), -10);
  a->GetComponent<Inventory>()->AddItem(I("iron"), -2);
  // The save data outlives the world, so the emptied shared map is still there. Its existence, not
  // its contents, tells that seeding has been done.
  NewWorld();
  Start(with_start("Global again", true, ""));
  world->Step(0.01f);
  EXPECT_EQ(Inventory::GetGlobalData()->GetQuantity("wood"), 0);
  EXPECT_TRUE(Inventory::GetGlobalData()->items.empty());
}

TEST_F(InventoryTest, AnObjectMadeAtRunTimeKeepsItsOwnMap) {
  // The template has no UniqueID: creation gives the object one after the inventory was made.
  content.Write("templates/Chest.json", R"({ "name": "Chest", "components": [
      { "@type": "Spawnable" }, { "@type": "Inventory", "global": false, "cargo_max": 10,
        "starting_items": [ { "item": "items/wood", "quantity": 3 } ] } ] })");
  content.Write("assets/spawns/chest.json", R"({ "@type": "SpawnData", "id": "chest", "title": "Chest", "template": "Chest" })");
  test_support::LoadAllRegistries();
  engine::GameObject* chest = Spawnable::Create(SpawnData::Get("chest"), {0, 0, 0});
  ASSERT_TRUE(chest);
  Inventory* inv = chest->GetComponent<Inventory>();
  const std::string uid = chest->GetComponent<UniqueID>()->uid;
  // The id must be read when it is needed. One fixed while the object still had no UniqueID would
  // point to the shared map, and the starting wood would land in the colony's stock.
  EXPECT_EQ(inv->UID(), uid);
  world->Step(0.01f);
  EXPECT_EQ(SaveData::Get()->GetInventory(uid)->GetQuantity("wood"), 3);
  EXPECT_FALSE(SaveData::Get()->HasInventory("_GLOBAL_"));
}

}  // namespace
}  // namespace Quarrow::Testing
