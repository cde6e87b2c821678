/*
 * Checks the content value types one at a time, mostly on definitions built in memory with no
 * asset file behind them. Random choices are tested in two ways: by passing the drawn number in,
 * which fixes the result, and by seeding the shared generator and judging many picks together. The
 * group tests go on to nested groups and to groups that contain themselves, where the search has
 * to end with nothing. Only the inventory test writes an asset and loads a registry, because cargo
 * weight is looked up by item id.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "colony/content/CraftGroupData.h"
#include "colony/content/ItemEquipData.h"
#include "colony/content/ItemUseData.h"
#include "colony/content/LootData.h"
#include "colony/content/SpawnGroupData.h"
#include "colony/state/InventoryData.h"
#include "content_test_support.h"
#include "engine/core/Log.h"
#include "engine/platform/Random.h"

using namespace Quarrow;

TEST(ItemData, GetQuantityDividesTheCargoBySizeTowardZero) {
  struct Case {
    int cargo, size, expected;
  };
  // A size of 1 or less divides nothing, so 0, 1 and -3 all leave 7 as it is. Negative cargo
  // rounds toward zero: -7 / 2 gives -3, where rounding down would give -4.
  const Case cases[] = {{7, 2, 3}, {7, 0, 7}, {7, 1, 7}, {7, -3, 7}, {6, 3, 2}, {1, 2, 0}, {0, 5, 0}, {-7, 2, -3}};
  for (const Case& c : cases) {
    ItemData item;
    item.cargo_size = c.size;
    EXPECT_EQ(item.GetQuantity(c.cargo), c.expected) << c.cargo << " / " << c.size;
  }
}

TEST(ItemUseData, GetUseValueReadsTheFiveAttributesOnly) {
  ItemUseData soup;
  soup.health = 1;
  soup.energy = 2;
  soup.hunger = 3;
  soup.thirst = 4;
  soup.happiness = 5;
  EXPECT_EQ(soup.GetUseValue(AttributeType::Health), 1);
  EXPECT_EQ(soup.GetUseValue(AttributeType::Energy), 2);
  EXPECT_EQ(soup.GetUseValue(AttributeType::Hunger), 3);
  EXPECT_EQ(soup.GetUseValue(AttributeType::Thirst), 4);
  EXPECT_EQ(soup.GetUseValue(AttributeType::Happiness), 5);
  // Asking for an attribute the item does not carry is no error; it reads as 0, as does a bare
  // number cast to the enum.
  EXPECT_EQ(soup.GetUseValue(AttributeType::Heat), 0);
  EXPECT_EQ(soup.GetUseValue(AttributeType::None), 0);
  EXPECT_EQ(soup.GetUseValue(static_cast<AttributeType>(7)), 0);
}

TEST(ItemEquipData, WeaponKinds) {
  ItemEquipData e;
  EXPECT_FALSE(e.IsWeapon());
  EXPECT_FALSE(e.IsRanged());
  e.equip_type = EquipType::WeaponMelee;
  EXPECT_TRUE(e.IsWeapon());
  EXPECT_FALSE(e.IsRanged());
  e.equip_type = EquipType::WeaponRanged;
  // A ranged weapon answers yes to both questions, so code that wants melee only has to test
  // IsRanged as well.
  EXPECT_TRUE(e.IsWeapon());
  EXPECT_TRUE(e.IsRanged());
}

TEST(LootData, RollWalksTheTableWithTheDrawnValue) {
  auto first = std::make_shared<ItemData>();
  auto second = std::make_shared<ItemData>();
  auto never = std::make_shared<ItemData>();
  LootData loot;
  // The chances lie end to end: first takes 0 up to 0.5, never takes no room, second takes 0.5 up
  // to 0.8, and the rest is no drop. A draw of 0.79 lies 0.29 past the first share, within the 0.3
  // of the second. Each upper end belongs to what follows, so 0.5 is already second and 0.8 is
  // already nothing.
  loot.items = {{first, 0.5f}, {never, 0.0f}, {second, 0.3f}};

  struct Case {
    float r;
    std::shared_ptr<ItemData> expected;
  };
  const Case cases[] = {
      {0.0f, first}, {0.25f, first}, {0.4999f, first}, {0.5f, second}, {0.79f, second},
      {0.8f, nullptr}, {0.95f, nullptr}, {1.0f, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(loot.GetRandomItem(c.r), c.expected) << "r = " << c.r;

  EXPECT_EQ(LootData().GetRandomItem(0.0f), nullptr);
  LootData all_zero;
  // The lowest draw against a chance of 0 is the edge case: were a draw equal to the limit
  // accepted, an item that must not drop would drop here.
  all_zero.items = {{never, 0.0f}};
  EXPECT_EQ(all_zero.GetRandomItem(0.0f), nullptr);
}

TEST(LootData, RandomRollsDropAtTheTableRates) {
  auto wood = std::make_shared<ItemData>();
  LootData loot;
  loot.items = {{wood, 0.25f}};
  // The fixed seed makes the run repeatable. The tolerance accepts 880 to 1120 drops out of 4000,
  // more than four standard deviations either side of 1000.
  engine::Random::Seed(99);
  int drops = 0;
  for (int i = 0; i < 4000; ++i) drops += loot.GetRandomItem() == wood;
  EXPECT_NEAR(drops / 4000.0, 0.25, 0.03);
}

TEST(CraftGroupData, RandomPicksAndUniquePicks) {
  auto a = std::make_shared<ItemData>();
  auto b = std::make_shared<ItemData>();
  auto c = std::make_shared<ItemData>();
  CraftGroupData group;
  EXPECT_EQ(group.GetRandomData(), nullptr);
  group.values = {a, b, c};

  engine::Random::Seed(5);
  // Raw pointers are enough as keys, since a, b and c keep the objects alive for the whole test.
  std::set<CraftData*> seen;
  for (int i = 0; i < 200; ++i) seen.insert(group.GetRandomData().get());
  EXPECT_EQ(seen, (std::set<CraftData*>{a.get(), b.get(), c.get()}));

  // With a and c excluded only b is left. Fifty repeats keep a pick that ignored the exclusions
  // from passing by luck.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(group.GetRandomUniqueData({a, c}), b);
  EXPECT_EQ(group.GetRandomUniqueData({a, b, c}), nullptr);
  // Order and repeats in the exclusion list must not matter: it has four entries against three
  // values, so comparing the two lengths would mislead.
  EXPECT_EQ(group.GetRandomUniqueData({c, b, a, a}), nullptr);
  EXPECT_NE(group.GetRandomUniqueData({}), nullptr);
}

TEST(SpawnGroupData, RandomPicksAndUniquePicks) {
  auto rock = std::make_shared<SpawnData>();
  auto tree = std::make_shared<SpawnData>();
  SpawnGroupData group;
  EXPECT_EQ(group.GetRandomData(), nullptr);
  group.values = {rock, tree};
  EXPECT_EQ(group.GetRandomUniqueData({rock}), tree);
  EXPECT_EQ(group.GetRandomUniqueData({tree, rock}), nullptr);
}

TEST(CraftGroupData, ResolveRandomFollowsNestedGroupsToADefinition) {
  auto adult = std::make_shared<ItemData>();
  auto inner = std::make_shared<CraftGroupData>();
  inner->values = {adult};
  auto outer = std::make_shared<CraftGroupData>();
  // Each group holds a single value, so the random walk has one possible path and the result can
  // be named exactly.
  outer->values = {inner};
  EXPECT_EQ(CraftGroupData::ResolveRandom(outer), adult);
  EXPECT_EQ(CraftGroupData::ResolveRandom(adult), adult);
  EXPECT_EQ(CraftGroupData::ResolveRandom(nullptr), nullptr);
  EXPECT_EQ(CraftGroupData::ResolveRandom(std::make_shared<CraftGroupData>()), nullptr);
}

// A group that contains itself, directly or through another group, must end: nothing is made.
TEST(CraftGroupData, AGroupThatContainsItselfYieldsNothing) {
  engine::LogCapture log;
  auto loop = std::make_shared<CraftGroupData>();
  // The id is set because the warning has to name the group that could not be resolved.
  loop->id = "loop";
  loop->values = {loop};
  EXPECT_EQ(CraftGroupData::ResolveRandom(loop), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "loop"));

  auto ping = std::make_shared<CraftGroupData>();
  auto pong = std::make_shared<CraftGroupData>();
  // Neither group lists itself, so a check for direct self-membership would miss this ring.
  ping->values = {pong};
  pong->values = {ping};
  EXPECT_EQ(CraftGroupData::ResolveRandom(ping), nullptr);

  auto spawn_loop = std::make_shared<SpawnGroupData>();
  spawn_loop->values = {spawn_loop};
  EXPECT_EQ(SpawnGroupData::ResolveRandom(spawn_loop), nullptr);

  // The cycles would keep each other alive.
  loop->values.clear();
  // Emptying one side is enough to break the ring; pong is then freed along with the local
  // pointers.
  ping->values.clear();
  spawn_loop->values.clear();
}

// Inventories in the world state weigh their stock with the loaded items' cargo sizes.
TEST(ItemData, InventoryCargoUsesTheItemRegistry) {
  test_support::TempContent content;
  content.Asset("items/stone", R"({ "@type": "ItemData", "id": "stone", "cargo_size": 2 })");
  ItemData::Load();
  InventoryData inventory;
  inventory.AddItem("stone", 3);
  // An id with no loaded item counts one cargo per unit: 3 stones at 2 make 6, and 4 unknown units
  // make 4, which gives the total of 10.
  inventory.AddItem("unknown", 4);
  EXPECT_EQ(inventory.GetTotalCargo(), 10);
}
