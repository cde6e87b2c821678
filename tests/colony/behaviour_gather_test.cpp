// Gathering: a unit leaves the resource only when the inventory took it, and the loop of gathering,
// storing at the nearest storage and going on to the next resource or back to the old one.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "behaviour_test_support.h"
#include "colony/behaviour/ActionGather.h"

namespace Quarrow::Testing {
namespace {

using GatherActionTest = ActionTest;

struct RoomCase {
  const char* name;
  const char* resource;  // "Tree" (wood, cargo 1) or "Crate" (plank, cargo 2), 3 units each
  int carried_wood;      // of the worker's 4 cargo
  bool depot;            // a storage in reach
  int left;              // units left in the resource afterwards
  int carried;           // units the worker holds afterwards (of every item)
  int stored;            // units in the colony's stock afterwards
  float xp;
};

// Every row ends with units conserved: what left the resource is what the worker and the stock
// gained, and experience only for units that arrived.
TEST_F(GatherActionTest, AUnitLeavesTheResourceOnlyWhenTheInventoryTookIt) {
  const RoomCase cases[] = {
      {"full, no storage: nothing taken, the worker stands at once", "Tree", 4, false, 3, 4, 0, 0},
      {"room for one, no storage: one taken, then it stands", "Tree", 3, false, 2, 4, 0, 1},
      {"a unit larger than the room left, no storage", "Crate", 3, false, 3, 3, 0, 0},
      {"full with a storage: stores first, then gathers all", "Tree", 4, true, 0, 0, 7, 3},
      {"a unit larger than the room left, with a storage", "Crate", 3, true, 0, 0, 3 + 3, 3},
  };
  for (const RoomCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    if (c.depot) Place<Storage>("Depot", {-4, 0, 0});
    Gatherable* resource = Place<Gatherable>(c.resource, {3, 0, 0});
    const std::string item = resource->item->id;
    engine::Ref<Gatherable> kept(resource);
    Character* worker = Worker({0, 0, 0}, "wood", c.carried_wood);
    worker->Order(ActionBasic::Get<ActionGather>(), resource->GetInteractable(), false);
    bool worked = false;
    for (int i = 0; i < 40 * 30; ++i) {
      worked = worked || ActionId(worker) == "gather";
      world->Step(kFrame);
    }
    EXPECT_TRUE(worked) << "it went to work at the resource";
    const int left = kept ? kept->GetValue() : 0;
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(worker->GetInventory()->CountItems(), c.carried);
    EXPECT_EQ(Stock("wood") + Stock("plank"), c.stored);
    EXPECT_FLOAT_EQ(XP(worker, BonusType::GatherSpeed), c.xp);
    EXPECT_EQ(Carried(worker, item) + Stock(item) + left - (item == "wood" ? c.carried_wood : 0), 3)
        << "units conserved";
    EXPECT_TRUE(worker->IsIdle());
  }
}

// The order of actions a worker carries out: each action order once, as it becomes current.
class ActionLog {
 public:
  explicit ActionLog(Character* c) : character(c) {}
  void Sample() {
    auto action = character->GetAction();
    Interactable* target = character->GetTarget();
    const std::string now = action ? action->id + "@" + (target ? target->gameObject().name() : "-") : "";
    if (now != last && !now.empty()) steps.push_back(now);
    last = now;
  }
  Character* character;
  std::vector<std::string> steps;
  std::string last;
};

TEST_F(GatherActionTest, AnExhaustedResourceSendsTheWorkerToStoreThenOnToTheNextOfTheSameItem) {
  Place<Storage>("Depot", {-4, 0, 0})->gameObject().SetName("Depot");
  Gatherable* first = Place<Gatherable>("Tree", {3, 0, 0});
  first->gameObject().SetName("A");
  Place<Gatherable>("Crate", {5, 0, 3})->gameObject().SetName("Crate");  // another item: never next
  Place<Gatherable>("Tree", {9, 0, 0})->gameObject().SetName("B");
  Place<Gatherable>("Tree", {40, 0, 0})->gameObject().SetName("Far");  // beyond next_dist
  Character* worker = Worker({0, 0, 0});
  worker->Order(ActionBasic::Get<ActionGather>(), first->GetInteractable(), true);
  ActionLog log(worker);
  for (int i = 0; i < 60 * 30; ++i) {
    log.Sample();
    world->Step(kFrame);
  }
  EXPECT_EQ(log.steps, (std::vector<std::string>{"gather@A", "store@Depot", "gather@B", "store@Depot"}));
  EXPECT_EQ(Stock("wood"), 6);
  EXPECT_EQ(worker->GetInventory()->CountItems(), 0);
  EXPECT_TRUE(worker->IsIdle());
}

TEST_F(GatherActionTest, AFullInventoryOnAResourceWithUnitsLeftStoresAndResumesTheSameResource) {
  Place<Storage>("Depot", {-4, 0, 0})->gameObject().SetName("Depot");
  Gatherable* tree = Place<Gatherable>("Tree", {3, 0, 0});
  tree->gameObject().SetName("A");
  tree->AddValue(3);  // 6 units: a load of 4, then 2
  Character* worker = Worker({0, 0, 0});
  worker->Order(ActionBasic::Get<ActionGather>(), tree->GetInteractable(), false);
  ActionLog log(worker);
  for (int i = 0; i < 60 * 30; ++i) {
    log.Sample();
    world->Step(kFrame);
  }
  EXPECT_EQ(log.steps, (std::vector<std::string>{"gather@A", "store@Depot", "gather@A", "store@Depot"}));
  EXPECT_EQ(Stock("wood"), 6);
  EXPECT_FLOAT_EQ(XP(worker, BonusType::GatherSpeed), 6);
}

}  // namespace
}  // namespace Quarrow::Testing
