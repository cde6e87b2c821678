/*
 * Checks what a colonist keeps through a save and a load: its orders and whose they were, its
 * work, its walk, its growth, and its death. The tests share one pattern: note ids as strings,
 * change the live colonist or its save record, reload, then find the colonist again by id. Nothing
 * may hold a colonist or post pointer across the reload. Counting the matches for an id shows both
 * a lost colonist and a doubled one. Growth is reached by stepping past the child's 2 game hours.
 */
#include <gtest/gtest.h>

#include "colonists_test_support.h"
#include "colony/combat/Destructible.h"
#include "colony/content/ActionBasic.h"
#include "engine/core/Log.h"

using namespace Quarrow;
using namespace Quarrow::Testing;

namespace {

// Runs in the scene without the authored child, so the population is just what each test creates.
class ColonistSave : public ColonistTest {};

// Asks for the scene that also places a child under the fixed id "KidAuthored0001", which is
// therefore in the scene file again at every load.
class AuthoredChild : public ColonistTest {
 protected:
  AuthoredChild() : ColonistTest(true) {}
};

// Returns every active match instead of the first, so that a duplicate shows as a size of 2. Empty
// when nobody has the id.
std::vector<Colonist*> WithUID(const std::string& uid) {
  std::vector<Colonist*> out;
  for (Colonist* c : Colonist::GetAll())
    if (c->UID() == uid && c->IsActive()) out.push_back(c);
  return out;
}

}  // namespace

TEST_F(ColonistSave, PlayerOrdersComeBackInOrder) {
  Colonist* c = MakeAdult(0);
  // Posts authored in the scene have fixed ids, so the same ids find them again once the scene is
  // reopened.
  Interactable* a = Interactable::Get("PostAuthored0A");
  Interactable* b = Interactable::Get("PostAuthored0B");
  ASSERT_TRUE(a && b);
  const std::string uid = c->UID(), a_id = a->UID(), b_id = b->UID();
  std::shared_ptr<ActionBasic> stay = ActionBasic::Get("stay");
  ASSERT_TRUE(stay);
  c->Order(stay, a);
  c->OrderNext(stay, b);
  SaveAndReload();

  std::vector<Colonist*> back = WithUID(uid);
  ASSERT_EQ(back.size(), 1u);
  Character* body = back[0]->GetCharacter();
  ASSERT_TRUE(body->GetOrder());
  EXPECT_EQ(body->GetOrder()->target.get(), Interactable::Get(a_id));
  EXPECT_FALSE(body->GetOrder()->automatic);
  // The order being carried out is not part of the queue: of the two given, one is current and one
  // waits.
  ASSERT_EQ(body->CountQueuedOrders(), 1);
  EXPECT_EQ(body->GetActionQueue().front().target.get(), Interactable::Get(b_id));
  // Once the orders are back on the character, the record holds no second copy of them.
  EXPECT_TRUE(Record(back[0])->orders.empty());
}

TEST_F(ColonistSave, EveryOrderComesBackAsWhoseItWas) {
  struct Case {
    bool first_auto, second_auto;
  };
  // The colony's own orders and the player's in three combinations. The world and save carry over
  // from one case to the next, so everything is fetched anew in each.
  for (const Case& k : {Case{true, true}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "first auto " << k.first_auto << ", second auto " << k.second_auto);
    Colonist* c = MakeAdult(0);
    Interactable* a = Interactable::Get("PostAuthored0A");
    Interactable* b = Interactable::Get("PostAuthored0B");
    ASSERT_TRUE(a && b);
    const std::string uid = c->UID(), a_id = a->UID(), b_id = b->UID();
    std::shared_ptr<ActionBasic> stay = ActionBasic::Get("stay");
    ASSERT_TRUE(stay);
    if (k.first_auto)
      c->AutoOrder(stay, a);
    else
      c->Order(stay, a);
    if (k.second_auto)
      c->AutoOrderNext(stay, b);
    else
      c->OrderNext(stay, b);
    SaveAndReload();

    std::vector<Colonist*> back = WithUID(uid);
    ASSERT_EQ(back.size(), 1u);
    Character* body = back[0]->GetCharacter();
    ASSERT_TRUE(body->GetOrder());
    EXPECT_EQ(body->GetOrder()->target.get(), Interactable::Get(a_id));
    EXPECT_EQ(body->GetOrder()->automatic, k.first_auto);
    EXPECT_EQ(back[0]->IsManual(), !k.first_auto);
    ASSERT_EQ(body->CountQueuedOrders(), 1);
    EXPECT_EQ(body->GetActionQueue().front().target.get(), Interactable::Get(b_id));
    EXPECT_EQ(body->GetActionQueue().front().automatic, k.second_auto);
    // Leaves no living colonist behind for the next case, whose reload would otherwise bring it
    // back too.
    back[0]->Kill();
  }
}

TEST_F(ColonistSave, ASavedWorkRestartsAndAnUnknownOneIsSkipped) {
  Colonist* c = MakeAdult(0);
  Colonist* d = MakeAdult(4);
  const std::string with_work = c->UID(), with_unknown = d->UID();
  // Written straight into the records. No target is offered in this test, so the manager has no
  // work to give and whatever comes back can only come from here.
  Record(c)->work = "low";
  Record(d)->work = "gone";
  ASSERT_TRUE(TheGame::Get()->Save());
  SaveData::Unload();
  // Save, unload and open are done by hand so that the capture covers the load alone, where the
  // unknown "gone" must be reported.
  engine::LogCapture log;
  Open();
  ASSERT_EQ(WithUID(with_work).size(), 1u);
  EXPECT_EQ(WithUID(with_work)[0]->GetWork(), Work("low").get());
  ASSERT_EQ(WithUID(with_unknown).size(), 1u);
  EXPECT_FALSE(WithUID(with_unknown)[0]->IsWorking());
  EXPECT_GE(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(ColonistSave, ADeadColonistIsNotReCreated) {
  Colonist* c = MakeAdult(0);
  Colonist* keep = MakeAdult(3);
  const std::string dead = c->UID(), alive = keep->UID();
  c->GetComponent<Destructible>()->TakeDamage(1000);
  EXPECT_TRUE(c->IsDead());
  // The record goes at the moment of death, before any save is written.
  EXPECT_FALSE(SaveData::Get()->HasColonist(dead));
  SaveAndReload();
  EXPECT_TRUE(WithUID(dead).empty());
  EXPECT_EQ(WithUID(alive).size(), 1u);

  // An older save that kept the record of a colonist whose id is marked removed.
  std::shared_ptr<SaveColonistData> stale = SaveData::Get()->GetColonist(dead);
  // GetColonist has made a new record for the dead id. Kind, scene and the spawned flag are filled
  // in so that the removed id is what keeps the colonist from coming back.
  stale->id = "adult";
  stale->scene = "ColonyTest";
  stale->spawned = true;
  SaveAndReload();
  EXPECT_TRUE(WithUID(dead).empty());
}

TEST_F(ColonistSave, AMissingSkinGivesTheKindsOwnTemplateAndNoGrowth) {
  Colonist* kid = Colonist::Create(Kind("child"), glm::vec3(0), glm::quat(1, 0, 0, 0));
  world->Step(0.001f);
  const std::string uid = kid->UID();
  // No skin has this id, so the load has to fall back on the child kind's template.
  Record(kid)->skin = "nope";
  SaveAndReload();
  std::vector<Colonist*> back = WithUID(uid);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0]->skin, nullptr);
  // Past the grow time of 2 hours, so still being a child afterwards is not for lack of time.
  StepHours(3);
  back = WithUID(uid);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0]->data->id, "child");
}

TEST_F(ColonistSave, GrowthKeepsTheRecordAndReloadsOnce) {
  Colonist* kid = Colonist::Create(Kind("child"), glm::vec3(2, 0, 0), glm::quat(1, 0, 0, 0));
  world->Step(0.001f);
  const std::string uid = kid->UID();
  const std::string name = kid->GetName();
  // Sets the child apart from a fresh colonist: 2.2 hours at 20 an hour take 70 down to about 26,
  // while an adult starting anew at 100 would still be above 70.
  kid->GetAttributes()->SetAttribute(AttributeType::Thirst, 70);
  StepHours(2.2f);
  std::vector<Colonist*> grown = WithUID(uid);
  ASSERT_EQ(grown.size(), 1u);
  EXPECT_EQ(grown[0]->data->id, "adult");
  EXPECT_EQ(grown[0]->GetName(), name);
  std::shared_ptr<SaveColonistData> record = Record(grown[0]);
  EXPECT_EQ(record->id, "adult");
  EXPECT_EQ(record->skin, "adult_a");
  // Growing starts the count over instead of carrying the child's finished one into the adult.
  EXPECT_LT(record->growth, 1.0f);
  EXPECT_LT(record->GetAttributeValue(AttributeType::Thirst), 70.0f);  // the same needs, drained on
  EXPECT_EQ(Colonist::CountPopulation(), 1);
  SaveAndReload();
  EXPECT_EQ(WithUID(uid).size(), 1u);
  EXPECT_EQ(Colonist::CountPopulation(), 1);
}

TEST_F(AuthoredChild, AnAuthoredChildThatGrewIsNotDuplicatedOnReload) {
  ASSERT_EQ(WithUID("KidAuthored0001").size(), 1u);
  EXPECT_EQ(WithUID("KidAuthored0001")[0]->GetName(), "Pip");
  StepHours(2.2f);
  ASSERT_EQ(WithUID("KidAuthored0001").size(), 1u);
  EXPECT_EQ(WithUID("KidAuthored0001")[0]->data->id, "adult");
  // The scene file places the child again while the save holds the grown adult under the same id;
  // only one may remain.
  SaveAndReload();
  world->Step(0.01f);
  std::vector<Colonist*> back = WithUID("KidAuthored0001");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0]->data->id, "adult");
  // "Pip" is not among the adult skin's names, so it can only have come through the record.
  EXPECT_EQ(back[0]->GetName(), "Pip");
  // The record is the grown one's, and the authored child does not grow a second time.
  StepHours(3);
  EXPECT_EQ(WithUID("KidAuthored0001").size(), 1u);
  EXPECT_EQ(Colonist::CountPopulation(), 1);
  EXPECT_EQ(SaveData::Get()->GetColonist("KidAuthored0001")->id, "adult");
}

TEST_F(ColonistSave, AColonistSavedWhileWalkingWalksOnAndAnIdleOneStays) {
  Colonist* walker = MakeAdult(0);
  Colonist* idle = MakeAdult(3);
  const std::string walker_id = walker->UID(), idle_id = idle->UID();
  walker->MoveTo(glm::vec3(20, 0, 0));
  // One hundredth of a second of a 20 unit walk, so the colonist is saved well short of its
  // target.
  world->Step(0.01f);
  SaveAndReload();
  ASSERT_EQ(WithUID(walker_id).size(), 1u);
  const Character* body = WithUID(walker_id)[0]->GetCharacter();
  EXPECT_TRUE(body->IsMoving());
  EXPECT_LT(glm::distance(body->GetMoveTargetPos(), glm::vec3(20, 0, 0)), 0.01f);
  ASSERT_EQ(WithUID(idle_id).size(), 1u);
  // Being saved beside a walker must not give the idle one a walk of its own.
  EXPECT_TRUE(WithUID(idle_id)[0]->IsIdle());
}
