// A site from placing to completion: what it costs and where that comes from, the stage models
// along the work, the strict end of the work, cancelling, requirements, and what an upgrade
// does with the old building's own stock, and the first worker a finished work site asks for.
#include <limits>

#include "buildings_test_support.h"
#include "colony/buildings/Workable.h"
#include "colony/core/UniqueID.h"

namespace Quarrow::Testing {
namespace {

class ConstructionTest : public BuildingTest {
 protected:
  // The model shown: "Built", "Stage0" … or "" when none or several are.
  static std::string Shown(const Construction& c) {
    std::string shown;
    int count = 0;
    for (engine::GameObject* child : c.gameObject().children())
      if (child->activeSelf()) {
        shown = child->name();
        ++count;
      }
    return count == 1 ? shown : std::string();
  }
};

TEST_F(ConstructionTest, StagesFollowTheWorkAndOnlyWorkBeyondTheDurationCompletes) {
  // Six hours of work over three stage models: two hours each.
  Construction* hut = Manager().PlaceBuilding(Kind("hut"));
  ASSERT_TRUE(hut);
  EXPECT_EQ(Shown(*hut), "Stage0");
  hut->AddProgress(1);
  EXPECT_EQ(hut->GetProgress(), 0) << "an unpaid site takes no work";
  hut->PayBuildCost();

  struct Step {
    float add;
    float progress;
    int stage;
    const char* shown;
    bool completed;
  };
  const Step steps[] = {
      {1.5f, 1.5f, 0, "Stage0", false},   {0.5f, 2.0f, 1, "Stage1", false},
      {1.75f, 3.75f, 1, "Stage1", false}, {0.25f, 4.0f, 2, "Stage2", false},
      {2.0f, 6.0f, 2, "Stage2", false},   // exactly the duration is not enough
      {0.25f, 6.25f, -1, "Built", true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.progress);
    hut->AddProgress(step.add);
    EXPECT_EQ(hut->GetProgress(), step.progress);
    EXPECT_EQ(hut->GetStageIndex(), step.stage);
    EXPECT_EQ(Shown(*hut), step.shown);
    EXPECT_EQ(hut->IsCompleted(), step.completed);
  }
  // Work on a finished building, or that is not a number, changes nothing.
  hut->AddProgress(5);
  hut->AddProgress(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(hut->GetProgress(), 6.25f);
  EXPECT_TRUE(hut->SData()->built && hut->SData()->paid);
}

TEST_F(ConstructionTest, ASiteShowsWhatItsWorkCallsForAlsoAfterAReload) {
  // Without stage models a site shows the finished model from the start.
  Construction* store = Manager().PlaceBuilding(Kind("store"));
  ASSERT_TRUE(store);
  EXPECT_EQ(Shown(*store), "Built");
  EXPECT_EQ(store->GetStageIndex(), -1);

  Construction* hut = Manager().PlaceBuilding(Kind("hut"));
  ASSERT_TRUE(hut);
  hut->PayBuildCost();
  hut->AddProgress(4.5f);
  const std::string uid = hut->GetComponent<UniqueID>()->uid;
  SaveAndReload();
  hut = Building("hut");
  ASSERT_TRUE(hut);
  EXPECT_EQ(hut->GetComponent<UniqueID>()->uid, uid);
  EXPECT_EQ(hut->GetProgress(), 4.5f);
  EXPECT_TRUE(hut->HasPaidCost());
  EXPECT_FALSE(hut->IsCompleted());
  EXPECT_EQ(Shown(*hut), "Stage2");
  ASSERT_TRUE(Building("store"));
  EXPECT_EQ(Shown(*Building("store")), "Built");
  // And the work goes on from there.
  hut->AddProgress(1.6f);
  EXPECT_TRUE(hut->IsCompleted());
}

TEST_F(ConstructionTest, CostsComeFromTheGlobalInventoryOnly) {
  ASSERT_EQ(Stock("wood"), 40);
  ASSERT_EQ(Stock("scrap"), 6);
  Construction* hut = Manager().PlaceBuilding(Kind("hut"));
  ASSERT_TRUE(hut);
  EXPECT_EQ(Stock("wood"), 40) << "placing pays nothing";
  EXPECT_TRUE(hut->CanPayBuildCost());
  EXPECT_FALSE(hut->HasPaidCost());
  hut->PayBuildCost();
  EXPECT_TRUE(hut->HasPaidCost());
  EXPECT_EQ(Stock("wood"), 36);
  EXPECT_EQ(Stock("scrap"), 4) << "the metal group's share";
  hut->PayBuildCost();
  EXPECT_EQ(Stock("wood"), 36) << "paid once";

  // Wood elsewhere does not count: with the stock short, a second hut cannot be paid for or
  // worked on.
  SaveData::Get()->GetGlobalInventory()->SetItem("wood", 3);
  SaveData::Get()->GetInventory("some_shed")->AddItem("wood", 50);
  EXPECT_EQ(Manager().PlaceBuilding(Kind("hut")), nullptr) << "the build button wants the cost in stock";
  Construction* second = Construction::Create(Kind("hut"), {0, 0, 10});
  ASSERT_TRUE(second);
  second->StartConstruct();
  EXPECT_FALSE(second->CanPayBuildCost());
  second->PayBuildCost();
  second->AddProgress(10);
  EXPECT_FALSE(second->HasPaidCost());
  EXPECT_EQ(second->GetProgress(), 0);
  EXPECT_EQ(Stock("wood"), 3);
  EXPECT_EQ(Stock("scrap"), 4);
}

TEST_F(ConstructionTest, CancellingRefundsAPaidSiteAndNothingForAnUnpaidOne) {
  for (bool paid : {true, false}) {
    SCOPED_TRACE(paid ? "paid" : "unpaid");
    Construction* store = Manager().PlaceBuilding(Kind("store"));
    ASSERT_TRUE(store);
    if (paid) store->PayBuildCost();
    EXPECT_EQ(Stock("wood"), paid ? 35 : 40);
    store->AddProgress(1);
    store->CancelConstruct();
    EXPECT_EQ(Stock("wood"), 40);
    EXPECT_EQ(Markers()[0], true);
    world->Step(0.1f);
    EXPECT_EQ(Building("store"), nullptr);
  }
  // A finished building is not cancelled.
  Construction* store = PlaceAndBuild("store");
  const int wood = Stock("wood");
  store->CancelConstruct();
  world->Step(0.1f);
  EXPECT_EQ(Building("store"), store);
  EXPECT_EQ(Stock("wood"), wood);
  EXPECT_EQ(Markers()[0], false);
}

TEST_F(ConstructionTest, RequirementsAndLimitsCountFinishedBuildingsWithTheirEquivalents) {
  // The forge needs a store: a site is not enough, a finished one is.
  EXPECT_EQ(Markers()[3], false);
  EXPECT_EQ(Manager().PlaceBuilding(Kind("forge")), nullptr);
  Construction* store = Manager().PlaceBuilding(Kind("store"));
  ASSERT_TRUE(store);
  EXPECT_EQ(Markers()[3], false);
  BuildToTheEnd(store);
  EXPECT_EQ(Markers()[3], true);
  EXPECT_TRUE(Manager().PlaceBuilding(Kind("forge")));

  // A hall counts as a hut; the shed, which needs a hut, can be built next to a hall alone.
  EXPECT_FALSE(Kind("shed")->HasRequirements());
  Construction* hut = PlaceAndBuild("hut");
  BuildToTheEnd(hut->Upgrade(Kind("hall")));
  EXPECT_EQ(Building("hut"), nullptr);
  EXPECT_EQ(Construction::CountConstructions(Kind("hut").get()), 1);
  EXPECT_EQ(Construction::CountConstructions(Kind("hall").get()), 1);
  EXPECT_TRUE(Kind("shed")->HasRequirements());

  // One tower at most: once it stands, the second tower slot offers none.
  EXPECT_EQ(Markers()[5], true);
  Construction* tower = Manager().PlaceBuilding(Kind("tower"));
  EXPECT_EQ(Markers()[5], true) << "a site is no tower yet";
  BuildToTheEnd(tower);
  EXPECT_EQ(Markers()[5], false);
  EXPECT_FALSE(Kind("tower")->HasRequirements());
}

TEST_F(ConstructionTest, AnUpgradeHandsTheOldBuildingsOwnStockToTheColony) {
  Construction* hut = PlaceAndBuild("hut");
  Inventory* own = hut->GetComponent<Inventory>();
  ASSERT_TRUE(own && !own->global);
  own->AddItem(ItemData::Get("tool").get(), 3);
  const std::string old_uid = own->UID();
  ASSERT_EQ(SaveData::Get()->GetInventory(old_uid)->GetQuantity("tool"), 3);

  // Without the hall's cost in stock nothing happens.
  SaveData::Get()->GetGlobalInventory()->SetItem("wood", 5);
  EXPECT_EQ(hut->Upgrade(Kind("hall")), nullptr);
  EXPECT_EQ(Building("hut"), hut);
  EXPECT_EQ(Stock("tool"), 0);

  SaveData::Get()->GetGlobalInventory()->SetItem("wood", 6);
  Construction* hall = hut->Upgrade(Kind("hall"));
  ASSERT_TRUE(hall);
  EXPECT_EQ(Stock("tool"), 3);
  EXPECT_EQ(SaveData::Get()->GetInventory(old_uid)->GetQuantity("tool"), 0);
  EXPECT_EQ(Stock("wood"), 6) << "the first builder pays the upgrade";
  EXPECT_FALSE(SaveData::Get()->HasBuilding(old_uid));
  EXPECT_EQ(hall->transform().rotation(), hut->transform().rotation());
  world->Step(0.1f);
  EXPECT_EQ(Construction::GetAll(), (std::vector<Construction*>{hall}));
}

// A building destroyed with stock of its own (a factory's products) leaves it to the colony: no
// floor here, so into the stock, once, also after a restart.
TEST_F(ConstructionTest, WhatADestroyedBuildingHeldGoesToTheColonyOnce) {
  Construction* hut = PlaceAndBuild("hut");
  Inventory* own = hut->GetComponent<Inventory>();
  ASSERT_TRUE(own && !own->global);
  own->AddItem(ItemData::Get("tool").get(), 3);
  const std::string uid = own->UID();
  hut->GetComponent<Destructible>()->TakeDamage(1000);
  EXPECT_EQ(Stock("tool"), 3);
  EXPECT_TRUE(SaveData::Get()->GetInventory(uid)->items.empty());
  SaveAndReload();
  EXPECT_EQ(Building("hut"), nullptr);
  EXPECT_EQ(Stock("tool"), 3);
}

// Cancelling an upgrade site gives the spot back to the building it replaced, finished and on
// its slot, and refunds what the site was paid, also when a save and a restart came between.
TEST_F(ConstructionTest, ACancelledUpgradeLeavesTheOldBuildingAndRefundsWhatWasPaid) {
  struct Case {
    bool paid, reload;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(std::string(c.paid ? "paid" : "unpaid") + (c.reload ? ", reloaded" : ""));
    SaveData::NewGame("buildings");
    Open();
    Construction* hut = PlaceAndBuild("hut");
    ASSERT_TRUE(hut);
    const glm::quat rot = hut->transform().rotation();
    const int wood = Stock("wood"), scrap = Stock("scrap");
    Construction* hall = hut->Upgrade(Kind("hall"));
    ASSERT_TRUE(hall);
    if (c.paid) {
      hall->PayBuildCost();
      ASSERT_EQ(Stock("wood"), wood - 6);
      hall->AddProgress(0.5f);
    }
    if (c.reload) {
      SaveAndReload();
      hall = Building("hall");
      ASSERT_TRUE(hall);
    }
    hall->CancelConstruct();
    world->Step(0.1f);
    EXPECT_EQ(Building("hall"), nullptr);
    Construction* back = Building("hut");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsCompleted());
    EXPECT_EQ(back->transform().position(), glm::vec3(0, 0, 0));
    EXPECT_EQ(back->transform().rotation(), rot);
    EXPECT_EQ(Construction::CountConstructions(Kind("hut").get()), 1);
    EXPECT_EQ(Stock("wood"), wood);
    EXPECT_EQ(Stock("scrap"), scrap);
    EXPECT_EQ(Markers()[1], false) << "the slot stays taken";
    EXPECT_EQ(Construction::GetAll().size(), 1u);

    // What the world state keeps is the finished hut.
    SaveAndReload();
    back = Building("hut");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsCompleted());
    EXPECT_EQ(Construction::GetAll().size(), 1u);
    EXPECT_EQ(Markers()[1], false);
    EXPECT_EQ(SaveData::Get()->buildings.size(), 1u);
  }
}

// Run-time ids drawn again from the same seed after a reload repeat the earlier run's: a new
// building must not take over the record of one that stands.
TEST_F(ConstructionTest, ABuildingPlacedAfterAReloadNeverTakesTheIdOfOneThatStands) {
  UniqueID::SeedIds(42);
  Construction* store = PlaceAndBuild("store");
  ASSERT_TRUE(store);
  const std::string store_id = store->GetComponent<UniqueID>()->uid;
  SaveAndReload();
  UniqueID::SeedIds(42);
  Construction* hut = Manager().PlaceBuilding(Kind("hut"));
  ASSERT_TRUE(hut);
  EXPECT_NE(hut->GetComponent<UniqueID>()->uid, store_id);
  SaveAndReload();
  ASSERT_TRUE(Building("store"));
  EXPECT_TRUE(Building("store")->IsCompleted());
  EXPECT_TRUE(Building("hut"));
  EXPECT_EQ(SaveData::Get()->GetBuilding(store_id)->id, "store");
}

// A kind whose building is a work site: its template carries a Workable.
class WorkSiteTest : public ConstructionTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    WriteBuildingContent(content);
    content.Write("assets/buildings/mill.json", R"({ "@type": "ConstructionData", "id": "mill", "title": "Mill",
        "template": "Mill", "craft_duration": 1 })");
    content.Write("templates/Mill.json", R"({ "name": "Mill", "components": [
        { "@type": "UniqueID" }, { "@type": "Selectable" }, { "@type": "Interactable" }, { "@type": "Buildable" },
        { "@type": "Workable" }, { "@type": "Construction", "data": "buildings/mill", "built_mesh": "Built" } ],
      "children": [ { "name": "Built" } ] })");
    SaveData::NewGame("buildings");
    Open();
  }
};

TEST_F(WorkSiteTest, ACompletedWorkSiteWantsOneWorkerAndKeepsThePlayersNumberAfterwards) {
  Construction* mill = Construction::Create(Kind("mill"), {20, 0, 20});
  ASSERT_TRUE(mill);
  mill->StartConstruct();
  world->Step(0.1f);
  Workable* work = mill->GetComponent<Workable>();
  ASSERT_TRUE(work);
  EXPECT_EQ(work->GetWorkerAmount(), 0) << "a site wants no workers of its own";
  EXPECT_FALSE(work->CanBeAssigned());

  BuildToTheEnd(mill);
  EXPECT_EQ(work->GetWorkerAmount(), 1);
  EXPECT_EQ(mill->GetComponent<UniqueID>()->GetInt("workers"), 1) << "and it is kept";

  // The player's number stands: completing again changes nothing, nor does a reload.
  work->SetWorkerAmount(3);
  mill->FinishProgress();
  EXPECT_EQ(work->GetWorkerAmount(), 3);
  SaveAndReload();
  world->Step(0.1f);
  Construction* back = Building("mill");
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->IsCompleted());
  EXPECT_EQ(back->GetComponent<Workable>()->GetWorkerAmount(), 3);
}

}  // namespace
}  // namespace Quarrow::Testing
