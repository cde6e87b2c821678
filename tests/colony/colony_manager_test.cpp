/*
 * Calls the colony manager's SlowUpdate by hand and checks who works where after each pass. What
 * there is to do comes from TestWork's static state: offered maps a work's id to its target, walk
 * makes a started work give a moving order, and started counts the starts. A pass both hands out
 * works and reviews the running ones, so many tests clear the offers to see the review alone. The
 * last tests cover the idle rotation, the average needs and the colony's own attributes.
 */
#include <gtest/gtest.h>

#include "colonists_test_support.h"
#include "colony/buildings/Headquarter.h"
#include "colony/buildings/Workable.h"
#include "colony/combat/Destructible.h"
#include "colony/content/ActionBasic.h"

using namespace Quarrow;
using namespace Quarrow::Testing;

ENGINE_REGISTER_TYPE(TestWork, "TestWork");

namespace {

class ColonyManagement : public ColonistTest {};

}  // namespace

// The origin is only a fallback: the first headquarters replaces it in the list instead of being
// added to it.
TEST_F(ColonyManagement, WithoutHeadquartersWorksSearchAroundTheOrigin) {
  EXPECT_EQ(Manager().GetBasePositions(), std::vector<glm::vec3>{glm::vec3(0)});
  engine::GameObject* hq = world->CreateObject("HQ");
  hq->transform().SetPosition(glm::vec3(7, 0, 0));
  hq->AddComponent<Headquarter>();
  EXPECT_EQ(Manager().GetBasePositions(), std::vector<glm::vec3>{glm::vec3(7, 0, 0)});
}

// The follower at 1 is nearer to the low post at 30 than the worker at 0, so only its standing
// order keeps it from being chosen.
TEST_F(ColonyManagement, AHigherWorkTakesOverInTheSamePassAndAPlayersOrderIsNeverTaken) {
  TestWork::walk = true;
  Colonist* worker = MakeAdult(0);
  Colonist* follower = MakeAdult(1);
  follower->Order(ActionBasic::Get("stay"), MakePost(-20));
  TestWork::offered["low"].Reset(MakePost(30));
  TestWork::offered["high"].Reset(MakePost(-30));
  Manager().SlowUpdate();
  // The low work went to the nearer of the free ones first, then the high work took it over.
  EXPECT_EQ(worker->GetWork(), Work("high").get());
  EXPECT_FALSE(follower->IsWorking());
  // One colonist, two starts: the low work was really begun before the high one replaced it, all
  // within a single pass.
  EXPECT_EQ(TestWork::started, 2);
  // Once stopped it walks on where it was going, without an order of a work: nobody takes it
  // until it stands.
  worker->StopWork();
  TestWork::offered.erase("high");
  Manager().SlowUpdate();
  EXPECT_FALSE(worker->IsWorking());
  worker->GetCharacter()->StopMove();
  Manager().SlowUpdate();
  EXPECT_EQ(worker->GetWork(), Work("low").get());
  EXPECT_FALSE(follower->IsWorking());
}

// Both stand 5 from the post, so nothing but the order in which they were made can decide.
TEST_F(ColonyManagement, EqualDistancesGoToTheEarlierColonist) {
  TestWork::walk = true;
  Colonist* first = MakeAdult(5);
  Colonist* second = MakeAdult(-5);
  TestWork::offered["low"].Reset(MakePost(0, 0));
  Manager().SlowUpdate();
  EXPECT_TRUE(first->IsWorking());
  EXPECT_FALSE(second->IsWorking());
}

TEST_F(ColonyManagement, TheReviewEndsWorksThatRanOut) {
  Colonist* c = MakeAdult(0);
  Interactable* post = MakePost(10);
  TestWork::offered["low"].Reset(post);

  // A work that ordered nothing leaves the colonist idle: ended in the same pass.
  Manager().SlowUpdate();
  // The count proves that the work was given and then ended; without it, a work never given would
  // look the same.
  EXPECT_EQ(TestWork::started, 1);
  EXPECT_FALSE(c->IsWorking());
  EXPECT_EQ(Manager().CountWorkingOn(post), 0);

  // Switched off by the player: neither given nor kept.
  TestWork::walk = true;
  Record(c)->SetActionEnabled("low", false);
  Manager().SlowUpdate();
  EXPECT_FALSE(c->IsWorking());
  Record(c)->SetActionEnabled("low", true);
  Manager().SlowUpdate();
  ASSERT_TRUE(c->IsWorking());
  Record(c)->SetActionEnabled("low", false);
  // With nothing on offer the next pass can only review, so it must be the switched-off action
  // that ends the running work.
  TestWork::offered.clear();
  Manager().SlowUpdate();
  EXPECT_FALSE(c->IsWorking());
  Record(c)->SetActionEnabled("low", true);
  // Still walking, it would not count as idle and the next pass would not choose it.
  c->GetCharacter()->StopMove();

  // A need at zero: chosen, then stopped again by the review of the same pass.
  TestWork::offered["low"].Reset(post);
  c->GetAttributes()->SetAttribute(AttributeType::Thirst, 0);
  const int before = TestWork::started;
  Manager().SlowUpdate();
  EXPECT_EQ(TestWork::started, before + 1);
  EXPECT_FALSE(c->IsWorking());
}

TEST_F(ColonyManagement, AnOverAssignedSiteSendsTheExtraWorkerAway) {
  TestWork::walk = true;
  Interactable* site = MakePost(10, 0, "Site");
  Colonist* a = MakeAdult(0);
  Colonist* b = MakeAdult(1);
  world->Step(0.001f);
  TestWork::offered["low"].Reset(site);
  // Each pass hands out the offered target once, so it takes two passes to bring both colonists to
  // the site.
  Manager().SlowUpdate();
  Manager().SlowUpdate();
  EXPECT_EQ(Manager().CountWorkingOn(site), 2);
  EXPECT_EQ(site->GetComponent<Workable>()->CountAssignedWorkers(), 2);
  // Lowering the limit below the present number sends nobody away at once; the surplus goes in the
  // next review.
  site->GetComponent<Workable>()->SetWorkerAmount(1);
  TestWork::offered.clear();
  Manager().SlowUpdate();
  EXPECT_EQ(Manager().CountWorkingOn(site), 1);
  // Two unequal flags mean exactly one still works, and the test leaves open which of them it is.
  EXPECT_NE(a->IsWorking(), b->IsWorking());
}

TEST_F(ColonyManagement, ADeadWorkerFreesItsPlace) {
  TestWork::walk = true;
  Interactable* site = MakePost(10, 0, "Site");
  Colonist* a = MakeAdult(0);
  Colonist* b = MakeAdult(1);
  TestWork::offered["low"].Reset(site);
  Manager().SlowUpdate();
  Manager().SlowUpdate();
  ASSERT_EQ(Manager().CountWorkingOn(site), 2);
  EXPECT_FALSE(site->GetComponent<Workable>()->CanBeAssigned());

  // The place is free as soon as the damage kills: the checks below run before any further pass or
  // world step.
  a->GetComponent<Destructible>()->TakeDamage(1000);
  EXPECT_EQ(Manager().CountWorkingOn(site), 1);
  EXPECT_EQ(Manager().GetWorkingOn(site), std::vector<Colonist*>{b});
  EXPECT_TRUE(site->GetComponent<Workable>()->CanBeAssigned());
  // The dead one is never chosen again, and leaves the register when its object goes.
  Colonist* c = MakeAdult(2);
  Manager().SlowUpdate();
  EXPECT_TRUE(c->IsWorking());
  // The dead colonist's object needs world steps to go away; afterwards b and c make up the
  // population of two.
  for (int i = 0; i < 3; ++i) world->Step(0.01f);
  EXPECT_EQ(Colonist::CountPopulation(), 2);
  EXPECT_EQ(Manager().CountWorkingOn(site), 2);
}

// The rotation begins with the second colonist, not the first, and wraps round: b, c, a, then b
// again. GetIdle counts from zero, so with three idle ones index 3 is past the end and gives null.
TEST_F(ColonyManagement, IdleColonistsAreHandedOutInTurn) {
  Colonist* a = MakeAdult(0);
  Colonist* b = MakeAdult(1);
  Colonist* c = MakeAdult(2);
  EXPECT_EQ(Manager().CountIdles(), 3);
  std::vector<Colonist*> order;
  for (int i = 0; i < 4; ++i) order.push_back(Manager().GetNextIdle());
  EXPECT_EQ(order, (std::vector<Colonist*>{b, c, a, b}));
  EXPECT_EQ(Manager().GetIdle(3), nullptr);
}

// With nobody alive the average is 0. Needs of 40 and 80 give 60, and once b dies the result is 40
// straight away, both before and after the next world step.
TEST_F(ColonyManagement, AverageNeedsCountTheLivingOnly) {
  EXPECT_FLOAT_EQ(Manager().GetAverageAttribute(AttributeType::Hunger), 0.0f);
  Colonist* a = MakeAdult(0);
  Colonist* b = MakeAdult(1);
  a->GetAttributes()->SetAttribute(AttributeType::Hunger, 40);
  b->GetAttributes()->SetAttribute(AttributeType::Hunger, 80);
  EXPECT_NEAR(Manager().GetAverageAttribute(AttributeType::Hunger), 60, 0.01);
  b->GetComponent<Destructible>()->TakeDamage(1000);
  EXPECT_NEAR(Manager().GetAverageAttribute(AttributeType::Hunger), 40, 0.01);
  world->Step(0.001f);
  EXPECT_NEAR(Manager().GetAverageAttribute(AttributeType::Hunger), 40, 0.01);
}

TEST_F(ColonyManagement, ColonyAttributesStartDrainAndReport) {
  ColonyManager* colony = ColonyManager::Get();
  ASSERT_TRUE(colony);
  const float start = colony->GetAttributeValue(AttributeType::Hunger);
  EXPECT_NEAR(start, 100, 0.5);
  // One game hour takes 10 off hunger, from about 100 to about 90. Taking off 80 then leaves about
  // 10, which counts as low, and a second 80 stops at 0 instead of going negative.
  StepHours(1);
  EXPECT_NEAR(colony->GetAttributeValue(AttributeType::Hunger), start - 10, 0.05);
  colony->AddAttribute(AttributeType::Hunger, -80);
  EXPECT_TRUE(colony->IsLow(AttributeType::Hunger));
  EXPECT_EQ(colony->GetStatusText(), "Hungry");
  colony->AddAttribute(AttributeType::Hunger, -80);
  EXPECT_TRUE(colony->IsDepleted(AttributeType::Hunger));
  EXPECT_FLOAT_EQ(colony->GetAttributeValue(AttributeType::Hunger), 0);
  // Not authored: not there.
  colony->SetAttribute(AttributeType::Thirst, 50);
  EXPECT_FALSE(colony->HasAttribute(AttributeType::Thirst));
  // The maximum of an attribute the colony does not have still reads as 100.
  EXPECT_FLOAT_EQ(colony->GetAttributeMax(AttributeType::Thirst), 100);
}
