// Picking up stacks: free cargo counts room, not units, so a stack loses exactly what the inventory
// gained; then the load goes to storage and the worker comes back for what is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviour_test_support.h"
#include "colony/behaviour/ActionTake.h"

namespace Quarrow::Testing {
namespace {

using TakeActionTest = ActionTest;

struct TakeCase {
  const char* name;
  const char* item;  // plank takes 2 cargo, wood 1
  int quantity;      // in the stack
  int carried_wood;  // of the worker's 4 cargo
  int taken;
};

TEST_F(TakeActionTest, AStackLosesExactlyTheUnitsTheInventoryGained) {
  const TakeCase cases[] = {
      {"cargo size 2, 4 free: two of five", "plank", 5, 0, 2},
      {"cargo size 2, 3 free: one of five, not three", "plank", 5, 1, 1},
      {"cargo size 2, the whole stack fits", "plank", 1, 0, 1},
      {"cargo size 1: as many as the free cargo", "wood", 6, 0, 4},
      {"cargo size 1, 1 free", "wood", 6, 3, 1},
  };
  for (const TakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Item* stack = Place<Item>("Stack", {3, 0, 0});
    stack->data = ItemData::Get(c.item);
    stack->SetQuantity(c.quantity);
    engine::Ref<Item> kept(stack);
    Character* worker = Worker({0, 0, 0}, "wood", c.carried_wood);
    const int before = Carried(worker, c.item);
    worker->Order(ActionBasic::Get<ActionTake>(), stack->GetInteractable(), false);
    Run(5);
    const int gained = Carried(worker, c.item) - before;
    const int left = kept ? kept->quantity : 0;
    EXPECT_EQ(gained, c.taken);
    EXPECT_EQ(gained + left, c.quantity) << "units conserved";
    EXPECT_EQ(bool(kept), left > 0) << "an emptied stack is gone, one with units left stays";
    if (kept) {
      EXPECT_EQ(SaveData::Get()->items.GetOr(kept->UID(), nullptr)->quantity, left) << "recorded";
    }
    EXPECT_TRUE(worker->IsIdle()) << "no storage in reach: it stands with its load";
  }
}

TEST_F(TakeActionTest, TheWorkerStoresItsLoadAndComesBackForTheRestOfTheStack) {
  Place<Storage>("Depot", {-4, 0, 0});
  Item* stack = Place<Item>("Stack", {3, 0, 0});
  stack->SetQuantity(5);
  engine::Ref<Item> kept(stack);
  Character* worker = Worker({0, 0, 0});
  worker->Order(ActionBasic::Get<ActionTake>(), stack->GetInteractable(), false);
  std::vector<std::string> steps;
  std::string last;
  for (int i = 0; i < 30 * 30; ++i) {
    auto action = worker->GetAction();
    const std::string now = action ? action->id : "";
    if (now != last && !now.empty()) steps.push_back(now);
    last = now;
    world->Step(kFrame);
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"take", "store", "take", "store", "take", "store"}));
  EXPECT_EQ(Stock("plank"), 5);
  EXPECT_FALSE(kept);
  EXPECT_TRUE(worker->IsIdle());
}

TEST_F(TakeActionTest, AFullWorkerGoesToStoreBeforeTaking) {
  Place<Storage>("Depot", {-4, 0, 0});
  Item* stack = Place<Item>("Stack", {3, 0, 0});
  stack->SetQuantity(2);
  Character* worker = Worker({0, 0, 0}, "wood", 4);
  auto take = ActionBasic::Get<ActionTake>();
  EXPECT_FALSE(take->CanDoAction(worker, stack->GetInteractable())) << "a full inventory takes nothing";
  // A player's order on the stack turns into an approach; on arrival the take finds the worker full.
  take->StartAction(worker, stack->GetInteractable());
  EXPECT_EQ(ActionId(worker), "") << "it walks to the storage first";
  Run(20);
  EXPECT_EQ(Stock("wood"), 4);
  EXPECT_EQ(Stock("plank"), 2);
}

}  // namespace
}  // namespace Quarrow::Testing
