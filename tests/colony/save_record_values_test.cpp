// Values of the world state that a file may hold at their extremes, and the item-set forms of an
// inventory's AddItem.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "colony/content/ItemData.h"
#include "colony/content/ItemSet.h"
#include "colony/core/TheGame.h"
#include "engine/core/World.h"
#include "save_test_support.h"
#include "support/temp_content.h"

namespace Quarrow {
namespace {

TEST(SaveColonistValues, WholeExperienceIsClampedAndNaNReadsZero) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::pair<float, int> cases[] = {
      {3.9f, 3},          {-0.5f, -1},        {0, 0},
      {std::nanf(""), 0}, {inf, INT_MAX},     {-inf, INT_MIN},
      {1e30f, INT_MAX},   {-1e30f, INT_MIN},  {2147483648.0f, INT_MAX},
      {-2147483648.0f, INT_MIN}, {2147483520.0f, 2147483520},
  };
  SaveColonistData c;
  for (const auto& [xp, whole] : cases) {
    c.SetXP("gathering", xp);
    EXPECT_EQ(c.GetXPI("gathering"), whole) << xp;
  }
}

TEST(InventoryDataSets, AddItemTakesASetOrAListOfSets) {
  auto wood = std::make_shared<ItemData>();
  wood->id = "wood";
  auto stone = std::make_shared<ItemData>();
  stone->id = "stone";
  InventoryData inv;
  inv.AddItem(ItemSet(wood, 5));
  inv.AddItem(ItemSet(nullptr, 7));  // no item: nothing
  EXPECT_EQ(inv.GetQuantity("wood"), 5);
  EXPECT_EQ(inv.items.size(), 1u);
  inv.AddItem(std::vector<ItemSet>{{wood, 2}, {stone, 3}, {nullptr, 9}, {wood, -7}, {stone, 1}});
  EXPECT_FALSE(inv.items.Contains("wood"));  // 5 + 2 - 7: gone
  EXPECT_EQ(inv.GetQuantity("stone"), 4);
  inv.AddItem(std::vector<ItemSet>{});
  EXPECT_EQ(inv.GetTotal(), 4);
}

class DayCounterTest : public Testing::SaveFolderTest {
 protected:
  testing_support::TempContent content;
};

// A file may hold any day; the counter stops at its largest value instead of wrapping below
// every day seen, after which no new day could ever be raised again.
TEST_F(DayCounterTest, TheDayStopsAtItsLargestValue) {
  content.Write("scenes/Colony.json", R"({ "objects": [ { "name": "TheGame", "components": [ { "@type": "TheGame" } ] } ] })");
  engine::World world;
  world.time().maximum_delta_time = 1000;
  ASSERT_TRUE(world.LoadSceneNow("Colony"));
  TheGame* game = TheGame::Get();
  ASSERT_TRUE(game);
  world.Step(0.001f);
  int new_days = 0;
  game->onNewDay.Add([&] { ++new_days; });
  SaveData* w = SaveData::Get();
  w->day = INT_MAX - 1;
  game->prev_day = INT_MAX - 1;
  for (int i = 0; i < 3; ++i) {
    w->day_time = 23.99f;
    world.Step(1.0f);
    EXPECT_EQ(w->day, INT_MAX) << i;
    EXPECT_EQ(w->day_time, 0.0f) << i;
  }
  EXPECT_EQ(new_days, 1);
  EXPECT_EQ(game->prev_day, INT_MAX);
}

}  // namespace
}  // namespace Quarrow
