/*
 * Checks how a definition turns its cost lists into one merged cost, whether a colony can pay it,
 * and whether required buildings, technologies and the build limit let it be made. HasCraftCost
 * and HasRequirements take no colony argument; their answers come through the function hooks in
 * ColonyQueries, which FakeColony fills from plain maps. A test that needs a colony therefore
 * creates the FakeColony first, sets its maps and then asks the definition. Those maps are keyed
 * by object address, so equal ids do not make two items the same.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>

#include "colony/content/ColonyQueries.h"
#include "colony/content/ConstructionData.h"
#include "colony/content/ItemData.h"
#include "content_test_support.h"
#include "engine/core/World.h"

using namespace Quarrow;

namespace {

std::shared_ptr<ItemData> MakeItem(const std::string& id) {
  auto item = std::make_shared<ItemData>();
  item->id = id;
  return item;
}

std::shared_ptr<ConstructionData> MakeBuilding(const std::string& id) {
  auto b = std::make_shared<ConstructionData>();
  b->id = id;
  return b;
}

// A colony whose inventory and buildings a test sets directly, answering for its own world.
struct FakeColony {
  engine::World world;
  std::map<const ItemData*, int> held;
  std::map<const GroupData*, int> held_groups;
  std::map<const ConstructionData*, int> buildings;
  // Three answers: an absent key yields nullopt, meaning no technology at all, while false is a
  // technology still to be completed.
  std::map<const CraftData*, bool> techs;  // present: a technology
  int item_questions = 0;

  // The hooks capture this, so the colony must stay alive and at its address while its world can
  // still ask them.
  FakeColony() {
    ColonyQueries& q = ColonyQueries::Of(world);
    // Items not listed in held count as 0, because operator[] inserts a zero for them.
    q.has_item = [this](const ItemData& item, int q) {
      ++item_questions;
      return held[&item] >= q;
    };
    q.has_item_group = [this](const GroupData& group, int q) {
      ++item_questions;
      return held_groups[&group] >= q;
    };
    q.has_cost = nullptr;  // a colony answering entry by entry
    q.count_buildings = [this](const ConstructionData& kind) { return buildings[&kind]; };
    q.tech_completed = [this](const CraftData& data) -> std::optional<bool> {
      auto it = techs.find(&data);
      if (it == techs.end()) return std::nullopt;
      return it->second;
    };
  }
};

}  // namespace

TEST(CraftCost, RepeatedEntriesAreMergedAndEmptyOnesSkipped) {
  auto wood = MakeItem("wood");
  auto stone = MakeItem("stone");
  auto res = std::make_shared<GroupData>();
  auto storage = MakeBuilding("storage");
  ConstructionData hut;
  hut.craft_items = {{wood, 5}, {stone, 1}, {nullptr, 7}, {wood, 3}};
  hut.craft_items_groups = {{res, 2}, {nullptr, 4}, {res, 1}};
  // Requirements carry no quantity, so each appearance counts as one: storage twice becomes 2, and
  // the null is dropped.
  hut.craft_requirements = {storage, nullptr, storage};

  const CraftCostData cost = hut.GetCraftCost();
  EXPECT_EQ(cost.items.size(), 2u);
  EXPECT_EQ(cost.items.Get(wood.get()), 8);
  EXPECT_EQ(cost.items.Get(stone.get()), 1);
  EXPECT_EQ(cost.items.begin()->first, wood);  // first-added order
  EXPECT_EQ(cost.fillers.size(), 1u);
  EXPECT_EQ(cost.fillers.Get(res.get()), 3);
  EXPECT_EQ(cost.requirements.size(), 1u);
  EXPECT_EQ(cost.requirements.Get(storage.get()), 2);
  EXPECT_EQ(hut.GetItemCost(wood.get()), 5);  // the first entry only
  // Same id but another object, so it costs 0: the lookup goes by address.
  EXPECT_EQ(hut.GetItemCost(MakeItem("wood").get()), 0);
}

// A cost that would wrap around to a negative (free) one stays at the largest count instead.
TEST(CraftCost, HugeQuantitiesDoNotWrap) {
  auto wood = MakeItem("wood");
  ConstructionData hut;
  hut.craft_items = {{wood, INT_MAX}, {wood, INT_MAX}};
  EXPECT_EQ(hut.GetCraftCost().items.Get(wood.get()), INT_MAX);
  hut.craft_items = {{wood, INT_MIN}, {wood, -5}};
  EXPECT_EQ(hut.GetCraftCost().items.Get(wood.get()), INT_MIN);
}

TEST(CraftCost, HasCraftCostAsksForEveryEntryAndIgnoresRequirements) {
  FakeColony colony;
  auto wood = MakeItem("wood");
  auto stone = MakeItem("stone");
  auto res = std::make_shared<GroupData>();
  ItemData axe;
  axe.craft_items = {{wood, 5}, {stone, 2}, {wood, 3}};
  axe.craft_items_groups = {{res, 4}};
  // No workshop is entered in colony.buildings, yet the cost below counts as paid.
  axe.craft_requirements = {MakeBuilding("workshop")};

  colony.held = {{wood.get(), 8}, {stone.get(), 2}};
  colony.held_groups = {{res.get(), 4}};
  EXPECT_TRUE(axe.HasCraftCost());

  colony.held[wood.get()] = 7;  // the merged 8 is needed, not 5 or 3
  colony.item_questions = 0;
  EXPECT_FALSE(axe.HasCraftCost());
  // Four listed entries merge into three questions: wood 8, stone 2 and the group 4. Wood fails
  // and the other two are still asked.
  EXPECT_EQ(colony.item_questions, 3);  // no early exit after the miss

  colony.held[wood.get()] = 8;
  colony.held_groups[res.get()] = 3;
  EXPECT_FALSE(axe.HasCraftCost());
}

TEST(CraftCost, WithoutAnInventoryOnlyAFreeCostIsPaid) {
  auto wood = MakeItem("wood");
  ItemData plank;
  EXPECT_TRUE(plank.HasCraftCost());
  // There is no FakeColony in this test, so an amount of 0 has to pass without an inventory to
  // confirm it.
  plank.craft_items = {{wood, 0}};
  EXPECT_TRUE(plank.HasCraftCost());
  plank.craft_items = {{wood, 1}};
  EXPECT_FALSE(plank.HasCraftCost());
}

TEST(CraftRequirements, BuildingsTechnologiesAndTheBuildLimit) {
  FakeColony colony;
  auto storage = MakeBuilding("storage");
  auto farming = std::make_shared<CraftData>();  // stands for a technology
  auto plain_item = MakeItem("flag");             // neither: ignored

  struct Case {
    const char* what;
    int storages;
    bool farming_done;
    int build_limit;
    int built_of_self;
    bool expected;
  };
  // A limit of 0 means none; otherwise the count already built must be below it: 1 of 2 passes, 1
  // of 1 does not.
  const Case cases[] = {
      {"nothing built", 0, true, 0, 0, false},
      {"one of the two storages", 1, true, 0, 0, false},
      {"both storages", 2, true, 0, 0, true},
      {"more than needed", 3, true, 0, 0, true},
      {"technology missing", 2, false, 0, 0, false},
      {"limit 1, none built", 2, true, 1, 0, true},
      {"limit 1, one built", 2, true, 1, 1, false},
      {"limit 2, one built", 2, true, 2, 1, true},
  };
  for (const Case& c : cases) {
    auto hall = MakeBuilding("hall");
    // Storage is listed twice, so one built storage fails and two pass; each case's new hall is
    // counted under its own address.
    hall->craft_requirements = {storage, farming, plain_item, storage};
    hall->build_limit = c.build_limit;
    colony.buildings = {{storage.get(), c.storages}, {hall.get(), c.built_of_self}};
    colony.techs = {{farming.get(), c.farming_done}};
    EXPECT_EQ(hall->HasRequirements(), c.expected) << c.what;
  }
}

TEST(CraftRequirements, ABuildLimitAloneBlocksOnceReached) {
  FakeColony colony;
  auto hq = MakeBuilding("hq");
  hq->build_limit = 1;
  EXPECT_TRUE(hq->HasRequirements());
  colony.buildings[hq.get()] = 1;
  EXPECT_FALSE(hq->HasRequirements());
  // No limit: any number may exist.
  hq->build_limit = 0;
  colony.buildings[hq.get()] = 50;
  EXPECT_TRUE(hq->HasRequirements());
}

TEST(CraftData, HasGroupMatchesByIdentityAndNoGroupMatchesAll) {
  auto food = std::make_shared<GroupData>();
  auto tools = std::make_shared<GroupData>();
  ItemData bare;
  EXPECT_TRUE(bare.HasGroup(nullptr));
  EXPECT_FALSE(bare.HasGroup(food));
  ItemData bread;
  // Neither group has an id set, so only the address can tell food from tools.
  bread.groups = {food};
  EXPECT_TRUE(bread.HasGroup(food));
  EXPECT_FALSE(bread.HasGroup(tools));
}
