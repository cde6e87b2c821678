// The bunker's shelves: rows that fill from their first empty slot and refuse a unit when full,
// single places, the first-slot rule of IsItemInSlot, removal that shows in the same frame's
// counts, and the filling from the alarm run's store.
#include <gtest/gtest.h>

#include "days/Bunker.h"
#include "days_test_support.h"
#include "engine/core/World.h"
#include "house/BunkerInventory.h"

namespace {

using days_test::CountExact;
using days_test::kStep;

// Each test drives one set of shelves with three food and three water slots, and reads the outcome
// from counts, slot parents and captured log lines. The shelves start out inactive, so every test
// calls Activate() before it touches the bunker. Member order matters: the shelves are created
// inside the world and must follow it, and the log comes first so that it is there before both and
// outlives them.
class BunkerShelvesTest : public ::testing::Test {
 protected:
  engine::LogCapture log;
  engine::World world;
  days_test::Shelves shelves{world};
  Bunker& bunker = *shelves.bunker;
};

TEST_F(BunkerShelvesTest, AFullRowDropsTheRestWithNo) {
  shelves.Activate();
  for (int i = 0; i < 5; ++i) bunker.AddItem(Item::Food);
  EXPECT_EQ(bunker.CountFood(), 3);
  // Five units meet three slots, so two are refused with one line each. CountExact compares whole
  // lines, which keeps "No found" out of this count.
  EXPECT_EQ(CountExact(log, "No"), 2);
  for (const Bunker::Slot& slot : bunker.foodSlots) EXPECT_EQ(slot->childCount(), 1);
  // The refused objects are gone, not lying about the scene.
  EXPECT_EQ(world.FindObjectsOfType<engine::SpriteRenderer>().size(), 3u);

  bunker.AddItem(Item::Gun);
  bunker.AddItem(Item::Gun);
  EXPECT_EQ(bunker.gunSlot->childCount(), 1);
  // The two refused food units plus the second gun, whose single place was already taken.
  EXPECT_EQ(CountExact(log, "No"), 3);

  // A null object gets false and a warning even though the water row still has room.
  EXPECT_FALSE(bunker.AddItemToSlot(nullptr, bunker.waterSlots));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Item is null, cannot add to slot."));
}

TEST_F(BunkerShelvesTest, IsItemInSlotLooksAtTheFirstSlotOfARowOnly) {
  shelves.Activate();
  bunker.AddCountableItems(Item::Food, 3);
  bunker.AddCountableItems(Item::Radio, 2);  // not countable: nothing
  EXPECT_TRUE(bunker.IsItemInSlot(Item::Food));
  bunker.RemoveItem(Item::Food);
  // Counted at once, in the same frame: the object left its slot.
  EXPECT_EQ(bunker.CountFood(), 2);
  // The unit taken was the one in the first slot and the others did not move up, so the row
  // answers false while two units remain. Only the count tells whether food is left.
  EXPECT_FALSE(bunker.IsItemInSlot(Item::Food));
  EXPECT_EQ(CountExact(log, "removed"), 1);

  // Yes and No answer true although nothing was added for them.
  EXPECT_TRUE(bunker.IsItemInSlot(Item::Yes));
  EXPECT_TRUE(bunker.IsItemInSlot(Item::No));
  EXPECT_FALSE(bunker.IsItemInSlot(Item::Water));
  EXPECT_FALSE(bunker.IsItemInSlot(Item::Radio));
  EXPECT_FALSE(bunker.IsItemInSlot(static_cast<Item>(42)));
  bunker.AddItem(Item::FirstAid);
  EXPECT_TRUE(bunker.IsItemInSlot(Item::FirstAid));
  EXPECT_EQ(bunker.CountFirstAid(), 1);
  bunker.RemoveItem(Item::FirstAid);
  EXPECT_EQ(bunker.CountFirstAid(), 0);
  bunker.RemoveItem(Item::FirstAid);
  bunker.RemoveItem(Item::Water);
  // One line for the first aid already taken, one for water that was never stocked.
  EXPECT_EQ(CountExact(log, "No found"), 2);
}

TEST_F(BunkerShelvesTest, RemovingManyStopsAtTheEndOfTheRowAndSaysHowMany) {
  shelves.Activate();
  bunker.AddCountableItems(Item::Water, 2);
  // Asking for more than the row holds is allowed: five are requested, two exist, and the report
  // gives the number really taken.
  bunker.RemoveMultipleWaterFromBunker(5);
  EXPECT_EQ(bunker.CountWater(), 0);
  EXPECT_TRUE(log.Contains("2 water items removed."));
  bunker.RemoveMultipleFoodFromBunker(1);
  EXPECT_TRUE(log.Contains("0 food items removed."));
}

TEST_F(BunkerShelvesTest, TheFirstFrameFillsTheShelvesFromTheAlarmRunsStore) {
  // The store has to be filled before the step below, because the first frame is when the shelves
  // read it.
  BunkerStock& stock = BunkerInventory::StockOf(world);
  stock.storedItems = {Item::Gun, Item::Radio, Item::Gun, Item::FirstAid};
  stock.itemCounts[Item::Food] = 2;
  stock.itemCounts[Item::Water] = 4;
  shelves.Activate();
  world.Step(kStep);
  EXPECT_EQ(bunker.CountFood(), 2);
  EXPECT_EQ(bunker.CountWater(), 3);
  EXPECT_TRUE(bunker.IsItemInSlot(Item::Gun));
  EXPECT_TRUE(bunker.IsItemInSlot(Item::Radio));
  EXPECT_EQ(bunker.CountFirstAid(), 1);
  EXPECT_FALSE(bunker.IsItemInSlot(Item::GasMask));
  EXPECT_EQ(CountExact(log, "No"), 2);  // the second gun, the fourth water
  EXPECT_EQ(stock.storedItems.size(), 4u) << "the store is not emptied";
}

TEST_F(BunkerShelvesTest, EachMemberTakesItsOwnPlaceOnce) {
  shelves.Activate();
  Character* bob = days_test::MakeMember(world, "Bob");
  Character* stranger = days_test::MakeMember(world, "Stranger");
  EXPECT_TRUE(bunker.AddCharacterToSpecificSlot(&bob->gameObject()));
  EXPECT_EQ(bob->gameObject().parent(), bunker.exposedCharacterSlots[0].get());
  EXPECT_TRUE(log.Contains("Adding Bob ."));
  EXPECT_TRUE(log.Contains("Bob added"));
  Character* bob2 = days_test::MakeMember(world, "Bob");
  EXPECT_FALSE(bunker.AddCharacterToSpecificSlot(&bob2->gameObject()));
  // Stranger is refused although three places are still empty, so a place goes by name and not by
  // what is free.
  EXPECT_FALSE(bunker.AddCharacterToSpecificSlot(&stranger->gameObject()));
  EXPECT_EQ(stranger->gameObject().parent(), nullptr);
}

}  // namespace
