// The build work as the colony runs it: a site gets one builder, paid once, built, and the builder
// freed; a site that cannot be paid waits; a site that goes, is finished or can no longer be paid
// while the builder walks to it or builds it frees the builder and costs only what was paid; a
// save in the middle of the work loses nothing, and the builder carries on with its automatic order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviour_works_test_support.h"

namespace Quarrow::Testing {
namespace {

using BuildWorkTest = WorkTest;

TEST_F(BuildWorkTest, ASiteIsPaidOnceBuiltByOneColonistAndTheBuilderIsFreedAfterwards) {
  SetStock("wood", 10);
  Construction* site = Site("shack", 8);
  Colonist* builder = MakeAdult(0);
  Manager().SlowUpdate();
  ASSERT_EQ(builder->GetWork(), BuildWork().get());
  EXPECT_EQ(builder->GetWorkTarget(), site->GetInteractable());
  EXPECT_TRUE(builder->IsAuto());
  EXPECT_EQ(BuildWork()->FindBestTarget(glm::vec3(0)), nullptr) << "taken by its builder";

  ASSERT_TRUE(RunUntil([&] { return site->IsCompleted(); }, 5));
  EXPECT_EQ(Stock("wood"), 7) << "the cost, once";
  // Built on a work's order, it is not worked afterwards: the builder stands, the next pass ends the work.
  Run(1.1f);
  EXPECT_FALSE(builder->IsWorking());
  EXPECT_TRUE(builder->IsIdle());
  EXPECT_EQ(Stock("wood"), 7);
  EXPECT_EQ(BuildWork()->FindBestTarget(glm::vec3(0)), nullptr) << "nothing left to build";
}

TEST_F(BuildWorkTest, TwoSitesAndThreeColonistsGetOneBuilderEach) {
  SetStock("wood", 10);
  Construction* near = Site("shack", 5);
  Construction* far = Site("shack", -20);
  Colonist* a = MakeAdult(1);
  Colonist* b = MakeAdult(2);
  Colonist* c = MakeAdult(3);
  Manager().SlowUpdate();  // a pass sends one builder at most
  Manager().SlowUpdate();
  EXPECT_EQ(Manager().CountWorkingOn(near->GetInteractable()), 1);
  EXPECT_EQ(Manager().CountWorkingOn(far->GetInteractable()), 1);
  EXPECT_EQ(int(a->IsWorking()) + int(b->IsWorking()) + int(c->IsWorking()), 2);
  // Later passes change nothing while they build.
  Run(0.6f);
  EXPECT_EQ(Manager().CountWorkingOn(near->GetInteractable()), 1);
  EXPECT_EQ(Manager().CountWorkingOn(far->GetInteractable()), 1);

  ASSERT_TRUE(RunUntil([&] { return near->IsCompleted() && far->IsCompleted(); }, 8));
  EXPECT_EQ(Stock("wood"), 4) << "each site paid once";
}

TEST_F(BuildWorkTest, ASiteTheStockCannotPayWaitsForItsCostAndAPaidOneNeedsNone) {
  struct Case {
    const char* name;
    int stock;
    bool paid_before;
    bool builder;
  };
  const std::vector<Case> cases = {
      {"unpaid, 2 of 3 wood held", 2, false, false},
      {"unpaid, the cost held", 3, false, true},
      {"paid before, nothing held", 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetStock("wood", c.paid_before ? 3 : c.stock);
    Construction* site = Site("shack", 6);
    if (c.paid_before) site->PayBuildCost();
    ASSERT_EQ(site->HasPaidCost(), c.paid_before);
    SetStock("wood", c.stock);
    Colonist* colonist = MakeAdult(0);
    EXPECT_EQ(BuildWork()->CanDoWork(colonist, site->GetInteractable()), c.builder);
    Manager().SlowUpdate();
    EXPECT_EQ(colonist->IsWorking(), c.builder);
    if (!c.builder) {
      // Once the stock holds the cost, the next pass sends a builder.
      SetStock("wood", 3);
      Manager().SlowUpdate();
      EXPECT_TRUE(colonist->IsWorking());
    }
    ASSERT_TRUE(RunUntil([&] { return site->IsCompleted(); }, 5));
    EXPECT_EQ(Stock("wood"), 0);
    world->DestroyImmediate(&colonist->gameObject());
    site->Kill();
    world->Step(kFrame);
  }
}

TEST_F(BuildWorkTest, ANearerSiteTheStockCannotPayDoesNotHideAPayableOneFartherOff) {
  // The farther site was paid before; the stock then cannot pay the nearer one.
  SetStock("wood", 3);
  Construction* payable = Site("shack", 20);
  payable->PayBuildCost();
  Construction* unpaid = Site("shack", 5);
  SetStock("wood", 2);
  Colonist* builder = MakeAdult(0);
  EXPECT_EQ(BuildWork()->FindBestTarget(glm::vec3(0)), payable->GetInteractable());
  Manager().SlowUpdate();
  ASSERT_TRUE(builder->IsWorking());
  EXPECT_EQ(builder->GetWorkTarget(), payable->GetInteractable());
  ASSERT_TRUE(RunUntil([&] { return payable->IsCompleted(); }, 6));
  EXPECT_FALSE(unpaid->HasPaidCost());
  EXPECT_EQ(Stock("wood"), 2);

  // Once the stock holds its cost, the nearer one is offered and built too.
  SetStock("wood", 3);
  EXPECT_EQ(BuildWork()->FindBestTarget(glm::vec3(0)), unpaid->GetInteractable());
  ASSERT_TRUE(RunUntil([&] { return unpaid->IsCompleted(); }, 6));
  EXPECT_EQ(Stock("wood"), 0);
}

TEST_F(BuildWorkTest, ASiteThatGoesOrIsFinishedUnderTheWorkFreesTheBuilderAndCostsOnlyWhatWasPaid) {
  struct Case {
    const char* name;
    bool building;  // the change comes once the builder has paid and begun, else while it walks there
    std::function<void(Construction*)> change;
    bool stays;  // the building is still there afterwards
    int stock;   // wood held afterwards, of 10; the site costs 3
  };
  const std::vector<Case> cases = {
      {"cancelled on the way", false, [](Construction* s) { s->CancelConstruct(); }, false, 10},
      {"killed on the way", false, [](Construction* s) { s->Kill(); }, false, 10},
      {"its object destroyed on the way", false, [this](Construction* s) { world->Destroy(&s->gameObject()); },
       false, 10},
      {"finished by other means on the way", false, [](Construction* s) { s->FinishProgress(); }, true, 10},
      {"its cost spent elsewhere on the way", false, [](Construction*) { SetStock("wood", 2); }, true, 2},
      {"cancelled while built: refunded", true, [](Construction* s) { s->CancelConstruct(); }, false, 10},
      {"killed while built", true, [](Construction* s) { s->Kill(); }, false, 7},
      {"finished by other means while built", true, [](Construction* s) { s->FinishProgress(); }, true, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetStock("wood", 10);
    Construction* site = Site("shack", 30);
    engine::Ref<Construction> ref(site);
    Colonist* builder = MakeAdult(0);
    Manager().SlowUpdate();
    ASSERT_TRUE(builder->IsWorking());
    if (c.building) {
      ASSERT_TRUE(RunUntil([&] { return site->GetProgress() > 0.2f; }, 5));
    } else {
      Run(0.5f);  // on its way: 30 units take 3 seconds
      ASSERT_FALSE(site->HasPaidCost());
    }
    c.change(site);
    Run(4);
    EXPECT_EQ(bool(ref), c.stays);
    EXPECT_FALSE(builder->IsWorking());
    EXPECT_TRUE(builder->IsIdle());
    EXPECT_EQ(Stock("wood"), c.stock);
    if (Construction* left = ref.get(); left && !left->IsCompleted()) {
      EXPECT_FALSE(left->HasPaidCost());
      EXPECT_EQ(left->GetProgress(), 0);
    }
    world->DestroyImmediate(&builder->gameObject());
    if (Construction* left = ref.get()) left->Kill();
    world->Step(kFrame);
  }
}

TEST_F(BuildWorkTest, ASaveInTheMiddleOfTheWorkKeepsTheSiteItsPaymentAndItsBuilder) {
  SetStock("wood", 10);
  Construction* site = Site("shack", 4);
  const std::string site_id = site->SData() ? site->GetComponent<UniqueID>()->uid : "";
  ASSERT_FALSE(site_id.empty());
  Colonist* builder = MakeAdult(0);
  const std::string builder_id = builder->UID();
  ASSERT_TRUE(RunUntil([&] { return site->GetProgress() > 0.4f; }, 3));
  ASSERT_FALSE(site->IsCompleted());
  const float progress = site->GetProgress();
  EXPECT_EQ(Stock("wood"), 7);

  SaveAndReload();
  ASSERT_EQ(Construction::GetAll().size(), 1u) << "nothing duplicated";
  site = Construction::GetAll()[0];
  EXPECT_EQ(site->GetComponent<UniqueID>()->uid, site_id);
  EXPECT_TRUE(site->HasPaidCost());
  EXPECT_FALSE(site->IsCompleted());
  EXPECT_NEAR(site->GetProgress(), progress, 0.1f);
  ASSERT_EQ(Colonist::GetAll().size(), 1u);
  builder = Colonist::GetAll()[0];
  EXPECT_EQ(builder->UID(), builder_id);
  EXPECT_EQ(Stock("wood"), 7);

  // Its order comes back as the work's automatic one (the work itself is not restored) and
  // finishes what was left without paying again.
  EXPECT_FALSE(builder->IsWorking());
  EXPECT_TRUE(builder->IsAuto());
  ASSERT_TRUE(RunUntil([&] { return site->IsCompleted(); }, 3));
  EXPECT_EQ(Stock("wood"), 7);
  Run(1.1f);
  EXPECT_FALSE(builder->IsWorking());
  EXPECT_TRUE(builder->IsIdle());
}

TEST_F(BuildWorkTest, WhatIsNoSiteUnderConstructionIsNeitherOfferedNorWorkedNorOrdered) {
  SetStock("wood", 10);
  Construction* done = Site("shack", 5);
  done->FinishProgress();
  Interactable* post = MakePost(6);
  Colonist* colonist = MakeAdult(0);
  std::shared_ptr<WorkBuild> work = BuildWork();
  struct Case {
    const char* name;
    Interactable* target;
  };
  const std::vector<Case> cases = {
      {"no target", nullptr}, {"no construction", post}, {"a completed building", done->GetInteractable()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(work->CanDoWork(colonist, c.target));
    colonist->StartWork(work, c.target);
    EXPECT_FALSE(colonist->IsWorking());
    // Started without the checks, it orders nothing where there is no site; at a building the
    // next pass ends the work.
    colonist->current_work = work;
    colonist->work_target.Reset(c.target);
    work->StartWork(colonist);
    if (!c.target || !c.target->GetComponent<Construction>()) {
      EXPECT_TRUE(colonist->IsIdle());
    }
    Manager().SlowUpdate();
    EXPECT_FALSE(colonist->IsWorking());
    EXPECT_EQ(Stock("wood"), 10);
  }
  EXPECT_EQ(work->FindBestTarget(glm::vec3(0)), nullptr);
  work->StartWork(nullptr);

  // A build work authored without its action builds nothing, but neither fails.
  WorkBuild bare;
  Construction* site = Site("shack", 7);
  EXPECT_FALSE(bare.CanDoWork(colonist, site->GetInteractable()));
  EXPECT_FALSE(work->CanDoWork(nullptr, site->GetInteractable()));
  EXPECT_TRUE(work->CanDoWork(colonist, site->GetInteractable()));
  EXPECT_EQ(work->FindBestTarget(glm::vec3(0)), site->GetInteractable());
  work->range = 7;
  EXPECT_EQ(work->FindBestTarget(glm::vec3(0)), nullptr) << "strictly within the range";
  work->range = 100;
}

}  // namespace
}  // namespace Quarrow::Testing
