// The factory work as the colony runs it: a workshop built by the colony is then worked, its
// goods carried to the store; it takes only as many workers as it wants; a worker whose factory
// can no longer produce (or fills up) is freed and sent back once it can; a save in the middle of
// the work loses nothing, and the worker carries on with its automatic order; a factory that goes
// while its worker walks frees the worker.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "behaviour_works_test_support.h"

namespace Quarrow::Testing {
namespace {

class FactoryWorkTest : public WorkTest {
 protected:
  // Every plank made so far, wherever it is: the stock, the factory, the colonists' loads.
  int PlanksMade(const Factory* factory) const {
    int planks = Stock("plank") + Count(factory->GetInventory(), "plank");
    for (Colonist* c : Colonist::GetAll()) planks += Count(c->GetInventory(), "plank");
    return planks;
  }
};

TEST_F(FactoryWorkTest, AWorkshopTheColonyBuildsIsThenWorkedAndItsGoodsCarriedToTheStore) {
  SetStock("wood", 20);
  MakePost(-5, 0, "Store");
  Construction* site = Site("workshop", 8);
  Factory* factory = site->GetComponent<Factory>();
  Colonist* colonist = MakeAdult(0);
  EXPECT_EQ(FactoryWork()->FindBestTarget(glm::vec3(0)), nullptr) << "not built yet";
  Manager().SlowUpdate();
  EXPECT_EQ(colonist->GetWork(), BuildWork().get());
  ASSERT_TRUE(RunUntil([&] { return site->IsCompleted(); }, 5));

  // Built by a work, it is not worked at once; the factory work takes the builder on a later pass.
  ASSERT_TRUE(RunUntil([&] { return colonist->GetWork() == FactoryWork().get(); }, 2));
  EXPECT_EQ(colonist->GetWorkTarget(), factory->GetInteractable());
  // A full load (10 cargo, five planks) goes to the store, and the worker comes back.
  ASSERT_TRUE(RunUntil([&] { return Stock("plank") >= 5; }, 8));
  EXPECT_EQ(20 - Stock("wood"), 2 * PlanksMade(factory)) << "every plank paid, none lost";
  ASSERT_TRUE(RunUntil([&] { return colonist->GetCurrentActionTarget() == factory->GetInteractable(); }, 3));
  EXPECT_EQ(colonist->GetWork(), FactoryWork().get());
  EXPECT_EQ(20 - Stock("wood"), 2 * PlanksMade(factory));
}

TEST_F(FactoryWorkTest, AFactoryTakesAsManyWorkersAsItWants) {
  SetStock("wood", 40);
  Factory* factory = Workshop(6);
  Interactable* target = factory->GetInteractable();
  MakeAdult(0);
  MakeAdult(1);
  MakeAdult(2);
  // Three colonists are free, so each time exactly the number wanted works there.
  for (int wanted : {1, 3, 2, 0, 1}) {
    SCOPED_TRACE("wanted " + std::to_string(wanted));
    factory->SetWorkerAmount(wanted);
    for (int pass = 0; pass < 3; ++pass) Manager().SlowUpdate();  // a pass sends one worker at most
    EXPECT_EQ(Manager().CountWorkingOn(target), wanted);
    EXPECT_EQ(factory->CountAssignedWorkers(), wanted);
    EXPECT_EQ(FactoryWork()->CanBeAutoAssigned(target), false) << "full";
  }
  // Later passes keep it so while they work (short of a full load).
  Run(1);
  EXPECT_EQ(Manager().CountWorkingOn(target), 1);
}

TEST_F(FactoryWorkTest, GoodsAreNeitherLostNorMadeTwiceWhileWorkersComeAndGoUntilTheWoodIsUsedUp) {
  SetStock("wood", 40);
  MakePost(-5, 0, "Store");
  Factory* factory = Workshop(6);
  factory->SetWorkerAmount(2);
  for (float x : {0.0f, 1.0f, 2.0f}) MakeAdult(x);
  int most_working = 0;
  bool balanced = true;
  for (float t = 0; t < 20; t += kFrame) {
    world->Step(kFrame);
    balanced = balanced && 40 - Stock("wood") == 2 * PlanksMade(factory);
    most_working = std::max(most_working, Manager().CountWorkingOn(factory->GetInteractable()));
  }
  EXPECT_TRUE(balanced) << "at some frame a plank was unpaid or lost";
  EXPECT_EQ(Stock("wood"), 0);
  EXPECT_EQ(PlanksMade(factory), 20);
  EXPECT_GE(Stock("plank"), 15) << "every full load reached the store";
  EXPECT_EQ(most_working, 2) << "as many as it wants, no more";
  for (Colonist* c : Colonist::GetAll()) {
    EXPECT_FALSE(c->IsWorking()) << "nothing left to make";
    EXPECT_EQ(Count(c->GetInventory(), "plank"), 0);
  }
}

TEST_F(FactoryWorkTest, AWorkerWhoseFactoryCannotProduceIsFreedAndSentBackOnceItCan) {
  struct Case {
    const char* name;
    std::function<void(Factory*)> stop, resume;
  };
  const std::vector<Case> cases = {
      {"the wood runs out", [](Factory*) { SetStock("wood", 0); }, [](Factory*) { SetStock("wood", 20); }},
      {"no room for a plank",
       [](Factory* f) { f->GetInventory()->AddItem(ItemData::Get("wood").get(), 19); },
       [](Factory* f) { f->GetInventory()->AddItem(ItemData::Get("wood").get(), -19); }},
      {"the recipe unselected", [](Factory* f) { f->UnselectItem(); },
       [](Factory* f) { f->SelectItem(CraftData::Get("plank")); }},
      {"a recipe whose requirement is missing", [](Factory* f) { f->SelectItem(CraftData::Get("charm")); },
       [](Factory* f) { f->SelectItem(CraftData::Get("plank")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetStock("wood", 20);
    SetStock("plank", 0);
    Factory* factory = Workshop(6);
    Colonist* colonist = MakeAdult(0);
    ASSERT_TRUE(RunUntil([&] { return factory->GetProgress() > 0.1f; }, 3));
    ASSERT_EQ(colonist->GetWork(), FactoryWork().get());
    const int wood_held = Count(factory->GetInventory(), "wood");

    c.stop(factory);
    Run(1.1f);
    EXPECT_FALSE(colonist->IsWorking());
    EXPECT_TRUE(colonist->IsIdle());
    EXPECT_EQ(factory->GetProgress(), 0);
    EXPECT_EQ(FactoryWork()->FindBestTarget(glm::vec3(0)), nullptr);

    c.resume(factory);
    EXPECT_EQ(Count(factory->GetInventory(), "wood"), wood_held);
    const int wood_before = Stock("wood");
    const int planks_before = PlanksMade(factory);
    Manager().SlowUpdate();
    EXPECT_EQ(colonist->GetWork(), FactoryWork().get()) << "sent back";
    ASSERT_TRUE(RunUntil([&] { return PlanksMade(factory) > planks_before; }, 3));
    EXPECT_EQ(wood_before - Stock("wood"), 2 * (PlanksMade(factory) - planks_before));
    world->DestroyImmediate(&colonist->gameObject());
    factory->GetComponent<Construction>()->Kill();
    world->Step(kFrame);
  }
}

TEST_F(FactoryWorkTest, AFactoryThatFillsUpFreesItsWorkerUntilItsGoodsAreTakenOut) {
  SetStock("wood", 20);
  Factory* factory = Workshop(6);
  // No room for a sixth plank, and the worker takes a load only from a factory that can go on.
  factory->GetInventory()->cargo_max = 10;
  std::vector<bool> notices;
  factory->onInventoryFull.Add([&](bool full) { notices.push_back(full); });
  Colonist* colonist = MakeAdult(0);
  ASSERT_TRUE(RunUntil([&] { return Count(factory->GetInventory(), "plank") == 5; }, 6));
  Run(1.1f);
  EXPECT_EQ(Count(factory->GetInventory(), "plank"), 5);
  EXPECT_EQ(Stock("wood"), 10);
  EXPECT_FALSE(colonist->IsWorking());
  EXPECT_EQ(FactoryWork()->FindBestTarget(glm::vec3(0)), nullptr);
  EXPECT_EQ(notices, std::vector<bool>{true});

  factory->TransferInventoryToGlobal();
  EXPECT_EQ(Stock("plank"), 5);
  EXPECT_EQ(notices, (std::vector<bool>{true, false}));
  Manager().SlowUpdate();
  EXPECT_EQ(colonist->GetWork(), FactoryWork().get());
  ASSERT_TRUE(RunUntil([&] { return Count(factory->GetInventory(), "plank") == 1; }, 3));
  EXPECT_EQ(20 - Stock("wood"), 2 * PlanksMade(factory));
}

TEST_F(FactoryWorkTest, ASaveInTheMiddleOfTheWorkKeepsTheFactoryItsGoodsAndItsWorker) {
  SetStock("wood", 20);
  Factory* factory = Workshop(4);
  MakeAdult(0);
  ASSERT_TRUE(RunUntil([&] {
    return Count(factory->GetInventory(), "plank") >= 2 && factory->GetProgress() > 0.1f;
  }, 4));
  const int wood = Stock("wood");
  const int planks = Count(factory->GetInventory(), "plank");
  const float progress = factory->GetProgress();
  ASSERT_EQ(20 - wood, 2 * PlanksMade(factory));

  SaveAndReload();
  world->Step(kFrame);  // the re-created workshop's first frame
  ASSERT_EQ(Factory::GetAll().size(), 1u) << "nothing duplicated";
  factory = Factory::GetAll()[0];
  ASSERT_TRUE(factory->GetSelected());
  EXPECT_EQ(factory->GetSelected()->id, "plank");
  EXPECT_NEAR(factory->GetProgress(), progress, 0.1f);
  EXPECT_EQ(Count(factory->GetInventory(), "plank"), planks);
  EXPECT_EQ(Stock("wood"), wood);
  ASSERT_EQ(Colonist::GetAll().size(), 1u);
  Colonist* colonist = Colonist::GetAll()[0];

  // The order comes back as the work's automatic one (the work itself is not restored): the worker
  // goes on producing, and holds the factory's one place so that nobody else is sent.
  EXPECT_FALSE(colonist->IsWorking());
  EXPECT_TRUE(colonist->IsAuto());
  EXPECT_EQ(colonist->GetCurrentActionTarget(), factory->GetInteractable());
  ASSERT_TRUE(RunUntil([&] { return PlanksMade(factory) > planks; }, 3));
  EXPECT_EQ(20 - Stock("wood"), 2 * PlanksMade(factory));
  MakeAdult(1);
  Run(1.1f);
  EXPECT_EQ(factory->CountAssignedWorkers(), 1);
  EXPECT_EQ(FactoryWork()->FindBestTarget(glm::vec3(0)), nullptr);
}

TEST_F(FactoryWorkTest, AFactoryThatGoesWhileItsWorkerWalksFreesTheWorker) {
  SetStock("wood", 20);
  Factory* factory = Workshop(30);
  engine::Ref<Factory> ref(factory);
  Colonist* colonist = MakeAdult(0);
  Manager().SlowUpdate();
  ASSERT_EQ(colonist->GetWork(), FactoryWork().get());
  Run(0.5f);
  factory->GetComponent<Construction>()->Kill();
  Run(4);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(colonist->IsWorking());
  EXPECT_TRUE(colonist->IsIdle());
  EXPECT_EQ(Stock("wood"), 20);
}

TEST_F(FactoryWorkTest, TheChecksOnATargetFollowTheFactoryAndItsSite) {
  SetStock("wood", 20);
  std::shared_ptr<WorkFactory> work = FactoryWork();
  Factory* factory = Workshop(6);
  Interactable* post = MakePost(-6);
  Colonist* colonist = MakeAdult(0);
  Interactable* target = factory->GetInteractable();

  EXPECT_FALSE(work->CanBeAutoAssigned(nullptr));
  EXPECT_TRUE(work->CanBeAutoAssigned(post)) << "no work site: anyone";
  EXPECT_TRUE(work->CanBeAutoAssigned(target));
  factory->SetWorkerAmount(0);
  EXPECT_FALSE(work->CanBeAutoAssigned(target)) << "wants nobody";
  factory->SetWorkerAmount(1);

  struct Case {
    const char* name;
    Interactable* target;
    const char* recipe;  // "" for none
    bool can_do;
  };
  const std::vector<Case> cases = {
      {"no target", nullptr, "plank", false},
      {"no factory", post, "plank", false},
      {"no recipe", target, "", false},
      {"a requirement missing", target, "charm", false},
      {"a recipe it can make", target, "plank", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (*c.recipe)
      factory->SelectItem(CraftData::Get(c.recipe));
    else
      factory->UnselectItem();
    EXPECT_EQ(work->CanDoWork(colonist, c.target), c.can_do);
  }
  // Requirements, not stock: the work can be done while the stock is out, but is not offered.
  SetStock("wood", 0);
  EXPECT_TRUE(work->CanDoWork(colonist, target));
  EXPECT_EQ(work->FindBestTarget(glm::vec3(0)), nullptr);
  SetStock("wood", 20);
  EXPECT_EQ(work->FindBestTarget(glm::vec3(0)), target);
  work->range = 6;
  EXPECT_EQ(work->FindBestTarget(glm::vec3(0)), nullptr) << "strictly within the range";
  work->range = 100;
  // A requirement met makes the recipe workable.
  Construction* shack = Site("shack", -12);
  shack->FinishProgress();
  factory->SelectItem(CraftData::Get("charm"));
  EXPECT_TRUE(work->CanDoWork(colonist, target));
  work->StartWork(nullptr);
}

}  // namespace
}  // namespace Quarrow::Testing
