// Work sites and gathering: the worker amount and its bounds, a resource's stock to its removal,
// who may harvest, the searches, and gathering buildings with and without a resource under them.
#include <gtest/gtest.h>

#include "buildings_gather_test_support.h"
#include "colony/buildings/Construction.h"
#include "colony/buildings/GatherBuilding.h"
#include "colony/buildings/Workable.h"
#include "colony/core/UniqueID.h"
#include "colony/world/Selectable.h"

namespace Quarrow::Testing {
namespace {

using WorkableTest = GatherTest;

// The three reads after each SetWorkerAmount look at the same number from different sides: the
// getter, the "workers" entry in the object's record, and the rule that compares it with the
// people assigned. With nobody assigned, an amount of 0 already means full, but not over.
TEST_F(WorkableTest, WorkerAmountIsClampedPersistedAndCountsAgainstTheAssigned) {
  Gatherable* tree = Place<Gatherable>("Tree", {20, 0, 0});
  ASSERT_TRUE(tree);
  Workable* work = tree->GetWorkable();
  ASSERT_TRUE(work);
  UniqueID* id = tree->GetComponent<UniqueID>();
  struct Case {
    int asked, stored;
  };
  // The cases stand on both sides of the bounds 0 and 5: 9 is stored as 5 and -2 as 0, while 3, 5
  // and 0 come back as asked. The closing 0 follows a stored 5, so the record has to be
  // overwritten even with a zero.
  for (const Case c : {Case{9, 5}, Case{-2, 0}, Case{3, 3}, Case{5, 5}, Case{0, 0}}) {
    work->SetWorkerAmount(c.asked);
    EXPECT_EQ(work->GetWorkerAmount(), c.stored) << c.asked;
    EXPECT_EQ(id->GetInt("workers"), c.stored) << c.asked;
    // Nobody works on it: assignable exactly while it wants someone.
    EXPECT_EQ(work->CanBeAssigned(), c.stored > 0) << c.asked;
    EXPECT_FALSE(work->IsOverAssigned()) << c.asked;
  }

  // From here the wanted amount stays at 2 and only the roster's count moves. One worker leaves a
  // place free, two fill it without exceeding it, and three exceed it. TestRoster hands back null
  // characters, so only the number of entries may matter to the count.
  auto* roster = world->CreateObject("Roster")->AddComponent<TestRoster>();
  work->SetWorkerAmount(2);
  struct Busy {
    int working;
    bool assignable, over;
  };
  for (const Busy b : {Busy{1, true, false}, Busy{2, false, false}, Busy{3, false, true}}) {
    roster->workers[work->GetInteractable()] = b.working;
    EXPECT_EQ(work->CountAssignedWorkers(), b.working);
    EXPECT_EQ(work->CanBeAssigned(), b.assignable) << b.working;
    EXPECT_EQ(work->IsOverAssigned(), b.over) << b.working;
  }
}

TEST_F(WorkableTest, AStoredAmountComesBackUnclampedAndABuildingSiteTakesNobody) {
  Gatherable* authored = Authored();
  ASSERT_TRUE(authored);
  // 4 lies within the bound, so this first round trip shows plain persistence; the 12 further down
  // is written straight into the record and so passes by the clamping in SetWorkerAmount.
  authored->GetWorkable()->SetWorkerAmount(4);
  SaveAndReload();
  ASSERT_TRUE(Authored());
  EXPECT_EQ(Authored()->GetWorkable()->GetWorkerAmount(), 4);
  // A file may say more than the bound; it is taken as it is.
  Authored()->GetComponent<UniqueID>()->SetInt("workers", 12);
  SaveAndReload();
  EXPECT_EQ(Authored()->GetWorkable()->GetWorkerAmount(), 12);

  Construction* site = Construction::Create(ConstructionData::Get("mill"), {40, 0, 0});
  ASSERT_TRUE(site);
  site->StartConstruct();
  world->Step(0.01f);
  auto* work = site->GetComponent<Workable>();
  auto* roster = world->CreateObject("Roster")->AddComponent<TestRoster>();
  // One worker is wanted and three are on the roster, which would be over-assigned on a finished
  // building. While the site is being built, both questions answer false; FinishProgress alone,
  // with the same two numbers, turns IsOverAssigned true.
  work->SetWorkerAmount(1);
  roster->workers[site->GetInteractable()] = 3;
  EXPECT_FALSE(work->IsValid());
  EXPECT_FALSE(work->CanBeAssigned());
  EXPECT_FALSE(work->IsOverAssigned());
  site->FinishProgress();
  EXPECT_TRUE(work->IsValid());
  EXPECT_TRUE(work->IsOverAssigned());
}

using GatherableTest = GatherTest;

TEST_F(GatherableTest, AStockOfThreeYieldsThreeUnitsThenGoesAfterItsDelay) {
  Gatherable* tree = Place<Gatherable>("Tree", {20, 0, 0});
  ASSERT_TRUE(tree);
  // The Ref turns false once the object is destroyed, so it can still be asked after the removal,
  // when the raw pointer must not be used.
  engine::Ref<Gatherable> ref(tree);
  EXPECT_EQ(tree->GetMaxValue(), 3);
  int yielded = 0;
  // The limit of 10 ends the loop should CanHarvest never turn false; the count of 3 is checked
  // after it.
  while (tree->CanHarvest() && yielded < 10) {
    EXPECT_EQ(tree->GetHarvestItem(), ItemData::Get("wood"));
    tree->AddValue(-1);
    ++yielded;
    // The record is compared only while units remain: 2 after the first harvest and 1 after the
    // second. The third one ends the resource's life, which is checked below the loop.
    if (yielded < 3) {
      EXPECT_TRUE(tree->IsAlive());
      EXPECT_EQ(tree->GetComponent<UniqueID>()->GetInt("value"), 3 - yielded);
    }
  }
  EXPECT_EQ(yielded, 3);
  EXPECT_FALSE(tree->IsAlive());
  EXPECT_EQ(Gatherable::GetNearest(tree->transform().position(), 5, nullptr), nullptr) << "no longer found";
  // 0.4 s stays short of the 0.5 s delay, and the further 0.2 s makes 0.6 s, so the two steps
  // enclose the moment of removal.
  world->Step(0.4f);
  EXPECT_TRUE(ref) << "still there before its delay";
  world->Step(0.2f);
  EXPECT_FALSE(ref) << "removed 0.5 s after the last unit";
}

TEST_F(GatherableTest, ASavedStockIsLoadedAsItIsAndAnEmptyOneWaitsForTheNextChange) {
  Authored()->AddValue(-1);
  SaveAndReload();
  EXPECT_EQ(Authored()->GetValue(), 2);
  EXPECT_EQ(Authored()->GetMaxValue(), 3);

  // Writing 0 into the record skips AddValue, and it is AddValue that notices exhaustion. The
  // loaded tree is therefore alive with nothing to harvest until the next AddValue call, which
  // ends it even though the stock was already 0.
  Authored()->GetComponent<UniqueID>()->SetInt("value", 0);
  SaveAndReload();
  Gatherable* tree = Authored();
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->GetValue(), 0);
  EXPECT_FALSE(tree->CanHarvest());
  EXPECT_TRUE(tree->IsAlive());
  tree->AddValue(-1);
  EXPECT_FALSE(tree->IsAlive());
  world->Step(1);
  EXPECT_EQ(Authored(), nullptr);
  SaveAndReload();
  EXPECT_EQ(Authored(), nullptr) << "an exhausted authored resource stays gone";
}

// Exhausted but not yet removed when saved: the load has it as it stood, and it goes when the rest
// of its delay has run out, not at once and not a whole delay later.
TEST_F(GatherableTest, ASaveDuringTheRemovalDelayKeepsTheResourceUntilItsDelayEnds) {
  // The whole stock of 3 goes in one call, which starts the 0.5 s delay; the step of 0.35 s then
  // uses up part of it before the save.
  Authored()->AddValue(-3);
  ASSERT_FALSE(Authored()->IsAlive());
  world->Step(0.35f);
  ASSERT_NE(Authored(), nullptr);
  SaveAndReload();
  Gatherable* tree = Authored();
  ASSERT_NE(tree, nullptr) << "still there when it was saved";
  engine::Ref<Gatherable> ref(tree);
  EXPECT_EQ(tree->GetValue(), 0);
  EXPECT_FALSE(tree->CanHarvest());
  EXPECT_FALSE(tree->IsAlive());
  EXPECT_EQ(Gatherable::GetNearest(tree->transform().position(), 5, nullptr), nullptr);
  // This step leaves 0.05 s of the remaining time. The next one brings the total since the load to
  // 0.2 s, past the rest but short of 0.5 s, so a delay restarted by the load would fail the last
  // check.
  world->Step(0.1f);
  EXPECT_TRUE(ref) << "0.15 s were left at the save";
  world->Step(0.1f);
  EXPECT_FALSE(ref) << "removed once they have passed, well before a whole delay";
  SaveAndReload();
  EXPECT_EQ(Authored(), nullptr) << "and stays gone";
}

// CanHarvest without an argument asks only about the resource itself. Given a character, even a
// null one, it also asks for the required tool, so null fails at the rock but passes at a tree
// that needs none.
TEST_F(GatherableTest, ARequiredToolIsAskedOfTheCharacterOnly) {
  Gatherable* rock = Place<Gatherable>("Rock", {20, 0, 0});
  TestTools* worker = Worker({40, 0, 0});
  ASSERT_TRUE(worker);
  Character* character = CharacterOf(worker);
  ASSERT_TRUE(character);
  EXPECT_TRUE(rock->CanHarvest());
  EXPECT_FALSE(rock->CanHarvest(character));
  EXPECT_FALSE(rock->CanHarvest(nullptr));
  // TestTools compares group pointers, so it must be given the very group object the rock refers
  // to.
  worker->equipped = rock->harvest_tool.get();
  EXPECT_TRUE(rock->CanHarvest(character));
  EXPECT_TRUE(Authored()->CanHarvest(nullptr)) << "no tool needed";
  // Switching harvestable off wins over the right tool, which the worker still carries.
  rock->harvestable = false;
  EXPECT_FALSE(rock->CanHarvest(character));
}

TEST_F(GatherableTest, SearchesTakeTheNearestThatQualifiesAndTheEarlierOnATie) {
  // The authored tree stands at (5, 0, 0).
  Gatherable* rock = Place<Gatherable>("Rock", {-5, 0, 0});
  Gatherable* far_tree = Place<Gatherable>("Tree", {0, 0, 8});
  Gatherable* tree = Authored();
  EXPECT_EQ(Gatherable::GetNearest({0, 0, 0}, 100, nullptr), tree) << "the earlier of two at 5";
  EXPECT_EQ(Gatherable::GetNearest({0, 0, 0}, 100, tree), rock);
  // Both the tree and the rock lie exactly 5 away, so a range of 5 finds neither.
  EXPECT_EQ(Gatherable::GetNearest({0, 0, 0}, 5, nullptr), nullptr) << "strictly closer than the range";
  // With the authored tree excluded, the rock at 5 is the nearest but yields stone; the search for
  // wood passes over it to the tree at 8.
  EXPECT_EQ(Gatherable::GetNearest(ItemData::Get("wood").get(), {0, 0, 0}, 100, tree), far_tree);
  EXPECT_EQ(Gatherable::GetNearest(ItemData::Get("stone").get(), {0, 0, 0}, 100, nullptr), rock);
  // Wanting no workers, nothing is unassigned; then the nearest that wants one.
  EXPECT_EQ(Gatherable::GetNearestUnassigned({0, 0, 0}, 100), nullptr);
  // The authored tree still wants nobody, so it is passed over although it would win the tie at 5.
  // Of the two that now want a worker, the rock at 5 is nearer than the tree at 8.
  far_tree->GetWorkable()->SetWorkerAmount(1);
  rock->GetWorkable()->SetWorkerAmount(1);
  EXPECT_EQ(Gatherable::GetNearestUnassigned({0, 0, 0}, 100), rock);
}

using GatherBuildingTest = GatherTest;

TEST_F(GatherBuildingTest, ItAnswersForTheResourceUnderItAndHidesItWhileItStands) {
  Gatherable* tree = Authored();
  auto* mill = Place<GatherBuilding>("Mill", {5, 0, 1});
  ASSERT_TRUE(mill);
  EXPECT_EQ(mill->GetTarget(), tree);
  EXPECT_FALSE(tree->GetSelectable()->selection_active);
  EXPECT_EQ(mill->GetValue(), 3);
  EXPECT_EQ(mill->GetMaxValue(), 3);
  EXPECT_EQ(mill->GetItem(), ItemData::Get("wood"));
  EXPECT_TRUE(mill->CanHarvest());
  // The building keeps no stock of its own here: the unit is taken from the tree, which drops from
  // 3 to 2.
  mill->AddValue(-1);
  EXPECT_EQ(tree->GetValue(), 2);

  world->Destroy(&mill->gameObject());
  world->Step(0.01f);
  EXPECT_TRUE(tree->GetSelectable()->selection_active) << "selectable again once the building is gone";
}

TEST_F(GatherBuildingTest, ItYieldsNothingOnceItsResourceIsGone) {
  auto* mill = Place<GatherBuilding>("Mill", {5, 0, 1});
  // Three units taken through the building exhaust the tree, and the 1 s step outlasts its 0.5 s
  // delay. The mill must then drop its target rather than hold on to a removed object.
  for (int i = 0; i < 3; ++i) mill->AddValue(-1);
  world->Step(1);
  EXPECT_EQ(Authored(), nullptr);
  EXPECT_EQ(mill->GetTarget(), nullptr);
  EXPECT_EQ(mill->GetValue(), 0);
  EXPECT_EQ(mill->GetItem(), nullptr);
  EXPECT_FALSE(mill->CanHarvest());
  // Without a target this call has nothing to draw from, and it must not count as exhausting the
  // building itself.
  mill->AddValue(-1);
  EXPECT_TRUE(mill->IsAlive()) << "the building stays";
}

TEST_F(GatherBuildingTest, TwoSideBySideNeverTargetEachOther) {
  // Far from any resource: each would find the other within its search radius.
  auto* a = Place<GatherBuilding>("Mill", {40, 0, 0});
  auto* b = Place<GatherBuilding>("Mill", {41, 0, 0});
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->GetTarget(), nullptr);
  EXPECT_EQ(b->GetTarget(), nullptr);
  EXPECT_EQ(a->GetValue(), 0);
  EXPECT_EQ(a->GetMaxValue(), 0);
  EXPECT_FALSE(a->CanHarvest());
  // A harvest without a target has to pass without effect and must not reach the neighbour 1 unit
  // away.
  a->AddValue(-1);
  EXPECT_EQ(b->GetHarvestItem(), nullptr);

  // Beside a resource, both exploit it.
  auto* c = Place<GatherBuilding>("Mill", {5, 0, 1});
  auto* d = Place<GatherBuilding>("Mill", {5, 0, -1});
  EXPECT_EQ(c->GetTarget(), Authored());
  EXPECT_EQ(d->GetTarget(), Authored());
  EXPECT_EQ(d->GetValue(), 3);
}

}  // namespace
}  // namespace Quarrow::Testing
