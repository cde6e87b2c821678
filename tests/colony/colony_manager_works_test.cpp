/*
 * Plays the harvest and fight works against real trees, zones and enemies. Some tests only ask a
 * work for its best target, others let the manager's passes find a colonist for it, and the first
 * runs a whole colony frame by frame. The harvest work comes from the shared registry and the
 * manager uses the same object, so a test that changes its range puts 100 back at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "colony/behaviour/WorkFight.h"
#include "colony/behaviour/WorkHarvest.h"
#include "colony/characters/WorkSearchPass.h"
#include "colony/buildings/Gatherable.h"
#include "colony/buildings/Headquarter.h"
#include "colony/buildings/Workable.h"
#include "colony/buildings/Zone.h"
#include "colony/combat/Destructible.h"
#include "colony/content/ItemData.h"
#include "colonists_test_support.h"

using namespace Quarrow;
using namespace Quarrow::Testing;

namespace {

class ColonyWorks : public ColonistTest {
 protected:
  // The kind must be a template with a UniqueID component, as it is used without a check; each
  // placed copy gets an id of its own.
  engine::GameObject* Place(const std::string& kind, float x) {
    engine::GameObject* o = world->Instantiate(kind, glm::vec3(x, 0, 0), glm::quat(1, 0, 0, 0));
    o->GetComponent<UniqueID>()->GenerateUID();
    return o;
  }
};

}  // namespace

TEST_F(ColonyWorks, AColonyRunsByItself) {
  Place("Store", -5);
  // A Ref instead of a plain pointer, because the tree is destroyed while the loop runs and the
  // test has to see that it is gone.
  engine::Ref<engine::GameObject> tree(Place("Tree", 10));
  Colonist* c = MakeAdult(0);
  const int stock = Stock("wood");
  // Passes every half second: the harvest work takes the tree, the gatherer fills up, stores.
  int most_gathering = 0;
  // Runs until the tree is gone and the inventory is empty too, since the last load still has to
  // be stored. The cap is 300 frames of 0.05, or 15 seconds.
  for (int frame = 0; frame < 300 && (tree || c->GetInventory()->CountItems() > 0); ++frame) {
    world->Step(0.05f);
    // The count is back at zero once the work is over, so the highest value seen on the way is
    // kept.
    most_gathering = std::max(most_gathering, Manager().CountGathering(ItemData::Get("wood").get()));
  }
  EXPECT_EQ(most_gathering, 1);
  EXPECT_FALSE(tree);
  EXPECT_EQ(Stock("wood"), stock + 4);
  EXPECT_EQ(c->GetAttributes()->GetXP("gathering"), 204);
  // With nothing left to do the review ends the work.
  for (int frame = 0; frame < 30; ++frame) world->Step(0.05f);
  EXPECT_FALSE(c->IsWorking());
}

TEST_F(ColonyWorks, HarvestTakesTheNearestResourceThatWantsAWorker) {
  std::shared_ptr<WorkHarvest> harvest = WorkBasic::Get<WorkHarvest>();
  ASSERT_TRUE(harvest);
  engine::GameObject* near = Place("Tree", 5);
  engine::GameObject* far = Place("Tree", -8);
  EXPECT_EQ(harvest->FindBestTarget(glm::vec3(0)), near->GetComponent<Interactable>());
  // One worker on the near tree is all it wants.
  Colonist* c = MakeAdult(0);
  c->StartWork(harvest, near->GetComponent<Interactable>());
  ASSERT_TRUE(c->IsWorking());
  EXPECT_EQ(harvest->FindBestTarget(glm::vec3(0)), far->GetComponent<Interactable>());
  EXPECT_FALSE(harvest->CanBeAutoAssigned(near->GetComponent<Interactable>()));
  // Out of range: nothing.
  harvest->range = 4;
  EXPECT_EQ(harvest->FindBestTarget(glm::vec3(0)), nullptr);
  harvest->range = 100;
}

TEST_F(ColonyWorks, TheHarvestSearchFindsWhatTheResourcesOwnSearchFinds) {
  std::shared_ptr<WorkHarvest> harvest = WorkBasic::Get<WorkHarvest>();
  // A field with ties (the same distance on both sides) and trees that want nobody.
  std::vector<engine::GameObject*> trees;
  // The remainders spread the trees over x from -6 to 6 and z from -4 to 4 in a fixed pattern:
  // number 5 gets 35 % 13 - 6 = 3 and 25 % 9 - 4 = 3. Every third one wants no worker.
  for (int i = 0; i < 40; ++i) {
    engine::GameObject* t = Place("Tree", float((i * 7) % 13) - 6.0f);
    t->transform().SetPosition(glm::vec3(float((i * 7) % 13) - 6.0f, 0, float((i * 5) % 9) - 4.0f));
    if (i % 3 == 0) t->GetComponent<Workable>()->SetWorkerAmount(0);
    trees.push_back(t);
  }
  const auto all_agree = [&](const char* when) {
    // The point at x = 20 is at least 14 from every tree, so for ranges 2 and 5 both searches must
    // agree on finding nothing.
    for (const glm::vec3& from : {glm::vec3(0), glm::vec3(3, 0, 1), glm::vec3(-6, 0, 4), glm::vec3(20, 0, 0)})
      for (float range : {2.0f, 5.0f, 100.0f}) {
        harvest->range = range;
        Gatherable* own = Gatherable::GetNearestUnassigned(from, range);
        EXPECT_EQ(harvest->FindBestTarget(from), own ? own->GetInteractable() : nullptr)
            << when << ": " << from.x << "," << from.z << " within " << range;
      }
  };
  all_agree("alone");
  {
    // The manager's pass: the positions read by its first search serve the next ones, until the
    // list of resources changes.
    const WorkSearchPass pass;
    all_agree("in a pass");
    // Number 4 wants a worker, so a search that still used the old list could return a tree that
    // no longer exists.
    world->DestroyImmediate(trees[4]);
    Place("Tree", 0)->transform().SetPosition(glm::vec3(1, 0, 0));
    all_agree("in a pass, a tree gone and one new");
  }
  // A tree moved between two passes is measured where it stands.
  trees[5]->transform().SetPosition(glm::vec3(0.5f, 0, 0));
  {
    // Positions kept from the former pass would still have tree number 5 at (3, 0, 3).
    const WorkSearchPass pass;
    all_agree("in the next pass");
  }
  harvest->range = 100;
}

TEST_F(ColonyWorks, WorksSearchFromEveryHeadquarters) {
  engine::Ref<engine::GameObject> tree(Place("Tree", 60));
  Colonist* c = MakeAdult(58);
  std::shared_ptr<WorkHarvest> harvest = WorkBasic::Get<WorkHarvest>();
  // From the origin the tree is 60 away, beyond 50. From the headquarters at 55 it is only 5 away,
  // and the colonist at 58 stands 2 from it.
  harvest->range = 50;
  Manager().SlowUpdate();
  EXPECT_FALSE(c->IsWorking()) << "60 away from the origin";
  engine::GameObject* hq = world->CreateObject("HQ");
  hq->transform().SetPosition(glm::vec3(55, 0, 0));
  hq->AddComponent<Headquarter>();
  Manager().SlowUpdate();
  EXPECT_TRUE(c->IsWorking());
  harvest->range = 100;
}

TEST_F(ColonyWorks, FightFindsEnemiesFarAwayButSendsOnlyColonistsInRange) {
  auto fight = std::make_shared<WorkFight>();
  fight->id = "fight";
  fight->priority = 20;
  fight->range = 100;
  engine::GameObject* enemy = world->CreateObject("Enemy");
  // Kept inactive while it is put together, so that its id and team are already set when it
  // becomes active.
  enemy->SetActive(false);
  enemy->transform().SetPosition(glm::vec3(500, 0, 0));
  enemy->AddComponent<UniqueID>()->uid = "EnemyFarAway01";
  enemy->AddComponent<Selectable>();
  enemy->AddComponent<Interactable>();
  enemy->AddComponent<Destructible>()->target_team = AttackTeam::Enemy;
  enemy->SetActive(true);
  Interactable* target = enemy->GetComponent<Interactable>();
  // The range of 100 does not limit the search for an enemy, only the choice of colonist: from 0
  // the enemy is 500 away and nobody is sent, while from 450 it is 50 away.
  EXPECT_EQ(fight->FindBestTarget(glm::vec3(0)), target);
  MakeAdult(0);
  EXPECT_EQ(Manager().FindBestColonist(fight.get(), target), nullptr);
  Colonist* near = MakeAdult(450);
  EXPECT_EQ(Manager().FindBestColonist(fight.get(), target), near);
  // Beyond 999 even the search gives up.
  enemy->transform().SetPosition(glm::vec3(1000, 0, 0));
  EXPECT_EQ(fight->FindBestTarget(glm::vec3(0)), nullptr);
}

// The zone at 20 wins over the tree at 3, although a choice by distance alone would take the tree.
TEST_F(ColonyWorks, HarvestPrefersAZoneToANearerResource) {
  std::shared_ptr<WorkHarvest> harvest = WorkBasic::Get<WorkHarvest>();
  Place("Tree", 3);
  engine::GameObject* inside = Place("Tree", 21);
  engine::GameObject* zone = Place("HarvestZone", 20);
  zone->GetComponent<Zone>()->Refresh();
  Interactable* area = zone->GetComponent<Interactable>();
  ASSERT_EQ(harvest->FindBestTarget(glm::vec3(0)), area);
  // Working the zone means gathering what lies in it.
  Colonist* c = MakeAdult(0);
  c->StartWork(harvest, area);
  ASSERT_TRUE(c->IsWorking());
  ASSERT_TRUE(c->GetOrder());
  // The work was started on the zone, but the order names the tree at 21, the one lying inside it.
  EXPECT_EQ(c->GetOrder()->target.get(), inside->GetComponent<Interactable>());
  EXPECT_TRUE(c->IsAuto());
}
