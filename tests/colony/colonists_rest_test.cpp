// A tired colonist rests by itself: it leaves its work, sleeps in the nearest free bed or where it
// stands, wakes rested and is given work again; a player's order is never cut short for it.
#include <gtest/gtest.h>

#include "colonists_test_support.h"
#include "colony/content/ActionBasic.h"
#include "colony/characters/Hearth.h"
#include "colony/content/ItemData.h"

using namespace Quarrow;
using namespace Quarrow::Testing;

namespace {

// Energy drains 10 an hour (low at 25); sleeping gives 50 an hour, so a net 40. A "Bed" houses one
// and lists the sleep action; a "Post" is somewhere to be sent, a "StayPost" somewhere to work.
class ColonistRest : public ColonistTest {
 protected:
  // Replaces the shared SetUp instead of calling it, because that one ends by opening the scene.
  // The files written here must land after WriteColonistContent, whose Adult template they
  // overwrite, and before Open loads them.
  void SetUp() override {
    SaveFolderTest::SetUp();
    TestWork::Reset();
    WriteColonistContent(content, false);
    // With no health loss at zero, exhaustion alone cannot kill a colonist in these tests.
    content.Write("assets/attributes/energy.json", R"({ "@type": "AttributeData", "type": "Energy",
        "value_per_hour": -10, "low_status": "Tired", "low_threshold": 25, "deplete_hp_loss": 0 })");
    // Warmth that never drains here, so only a hearth changes it.
    content.Write("assets/attributes/heat.json", R"({ "@type": "AttributeData", "type": "Heat",
        "start_value": 50, "value_per_hour": 0, "deplete_hp_loss": 0 })");
    content.Write("assets/actions/sleep.json",
                  R"({ "@type": "ActionSleep", "id": "sleep", "energy_increase": 50, "anim": "sleep" })");
    // Takes the place of the shared Adult, which has neither energy nor heat among its attributes
    // and so would never tire or warm up.
    content.Write("templates/Adult.json", R"({ "name": "Adult", "components": [
        { "@type": "UniqueID" }, { "@type": "Selectable" }, { "@type": "Interactable" },
        { "@type": "Inventory", "global": false, "cargo_max": 10 }, { "@type": "Character" },
        { "@type": "ColonistDestructible", "hp": 100, "target_team": "Ally" },
        { "@type": "ColonistAttribute", "food_group": "groups/food",
          "attributes": ["attributes/health", "attributes/hunger", "attributes/thirst", "attributes/energy",
                         "attributes/heat"] },
        { "@type": "Colonist", "data": "colonists/adult" } ] })");
    content.Write("templates/Bed.json", R"({ "name": "Bed", "components": [
        { "@type": "UniqueID" }, { "@type": "Selectable" },
        { "@type": "Interactable", "use_range": 1, "actions": ["actions/sleep"] },
        { "@type": "House", "population": 1 } ] })");
    content.Write("templates/StayPost.json", R"({ "name": "StayPost", "components": [
        { "@type": "UniqueID" }, { "@type": "Selectable" },
        { "@type": "Interactable", "use_range": 1, "actions": ["actions/stay"] } ] })");
    SaveData::NewGame("colonists");
    Open();
  }
  static float Energy(const Colonist* c) { return c->GetAttributes()->GetAttributeValue(AttributeType::Energy); }
  static bool Sleeping(const Colonist* c) { return c->GetCharacter()->IsSleeping(); }
  // Stays at a post 5 units away, as its work, until something takes it off.
  Interactable* OfferWork() {
    // Only the work "low" gets a target, so "high" has nothing to offer. Without `walk`,
    // TestWork::StartWork would give no order and the colonist would stand idle at its work.
    Interactable* post = MakePost(5, 0, "StayPost");
    TestWork::offered["low"].Reset(post);
    TestWork::walk = true;
    return post;
  }
};

}  // namespace

TEST_F(ColonistRest, ATiredWorkerSleepsWhereItStandsWakesRestedAndWorksAgain) {
  OfferWork();
  Colonist* colonist = MakeAdult(0);
  // Time for the manager to notice the idle colonist and hand it the offered work.
  StepHours(0.6f);
  ASSERT_TRUE(colonist->IsWorking());

  // Below the low threshold of 25, so the very next frame must start the rest.
  colonist->GetAttributes()->SetAttribute(AttributeType::Energy, 20);
  world->Step(0.01f);
  EXPECT_FALSE(colonist->IsWorking()) << "the rest ends the work";
  EXPECT_TRUE(Sleeping(colonist));
  EXPECT_EQ(colonist->GetActionTarget(), nullptr) << "no bed: where it stands";
  EXPECT_TRUE(colonist->IsAuto()) << "its own order, which the player's replaces";

  // 20 + 40 an hour reaches 90 % of the maximum after 1.75 hours; no work is given meanwhile.
  StepHours(1.5f);
  // About 80 by now (20 + 1.5 * 40), still short of 90.
  EXPECT_TRUE(Sleeping(colonist));
  EXPECT_FALSE(colonist->IsWorking());
  StepHours(0.4f);
  EXPECT_FALSE(Sleeping(colonist)) << Energy(colonist);
  // Some 1.9 hours have passed in all. Waking at 90 after 1.75 hours and then draining 10 an hour
  // for the remaining 0.15 leaves about 88.5, hence a bound just under it.
  EXPECT_GE(Energy(colonist), 88.0f);
  StepHours(0.6f);
  EXPECT_TRUE(colonist->IsWorking()) << "idle again, so the manager gives it its work back";
}

// Both colonists could reach the bed, so who gets it depends on who tires first: the first is made
// tired a frame ahead and has claimed the only place when the second starts to look.
TEST_F(ColonistRest, TheNearestFreeBedIsTakenAndAFullOneIsPassedBy) {
  engine::GameObject* object = world->Instantiate("Bed", glm::vec3(6, 0, 0), glm::quat(1, 0, 0, 0));
  object->GetComponent<UniqueID>()->GenerateUID();
  Interactable* bed = object->GetComponent<Interactable>();
  Colonist* first = MakeAdult(0);
  Colonist* second = MakeAdult(0, 3);
  first->GetAttributes()->SetAttribute(AttributeType::Energy, 10);
  world->Step(0.01f);
  second->GetAttributes()->SetAttribute(AttributeType::Energy, 10);
  // Long enough to walk the 6 units, yet too short to wake anyone: even sleeping the whole time
  // brings 10 up to only 30.
  StepHours(0.5f);
  EXPECT_TRUE(Sleeping(first));
  EXPECT_EQ(first->GetActionTarget(), bed);
  // The sleeper stops at the bed's use range of 1, not on the bed's own position. The tolerance
  // accepts 0.4 to 1.6 units.
  EXPECT_NEAR(glm::distance(first->transform().position(), bed->transform().position()), 1.0f, 0.6f);
  EXPECT_TRUE(Sleeping(second)) << "the bed sleeps one: the second sleeps where it stands";
  EXPECT_EQ(second->GetActionTarget(), nullptr);
}

TEST_F(ColonistRest, APlayersOrderIsNeverCutShortAndEndsARest) {
  Colonist* colonist = MakeAdult(0);
  Interactable* post = MakePost(3);
  // Kept so that the checks below can compare the colonist's current action with this very object.
  const std::shared_ptr<ActionBasic> stay = ActionBasic::Get("stay");
  colonist->Order(stay, post);
  colonist->GetAttributes()->SetAttribute(AttributeType::Energy, 10);
  // Energy falls from 10 to about 5 meanwhile, so the need to rest is there throughout and only
  // the player's order holds it back.
  StepHours(0.5f);
  EXPECT_FALSE(Sleeping(colonist));
  EXPECT_EQ(colonist->GetAction(), stay) << "still at the player's order";

  // A walk the player ordered, likewise.
  colonist->MoveTo(glm::vec3(-30, 0, 0));
  world->Step(0.05f);
  EXPECT_FALSE(Sleeping(colonist));
  EXPECT_TRUE(colonist->GetCharacter()->IsMoving());

  // Once the player's orders are done it rests; a new order of the player's wakes it for good.
  colonist->GetCharacter()->Stop();
  // Stopping the walk leaves no player's order, and a single frame is then enough for the rest to
  // begin.
  world->Step(0.01f);
  ASSERT_TRUE(Sleeping(colonist));
  colonist->Order(stay, post);
  // Energy is still far below 25 (about 1.4 at the end), so staying awake shows that the order
  // outranks the need and that the rest does not start again over it.
  StepHours(0.3f);
  EXPECT_FALSE(Sleeping(colonist));
  EXPECT_EQ(colonist->GetAction(), stay);
}

TEST_F(ColonistRest, HungerRunningOutWakesASleeperAndWithoutTheFlagNobodyRests) {
  Colonist* colonist = MakeAdult(0);
  colonist->GetAttributes()->SetAttribute(AttributeType::Energy, 10);
  world->Step(0.01f);
  ASSERT_TRUE(Sleeping(colonist));
  // Adding a negative quantity takes the scene's 5 bread out of the global stock, so that no meal
  // can lift hunger off zero.
  Inventory::GetGlobal()->AddItem(ItemData::Get("bread").get(), -5);
  colonist->GetAttributes()->SetAttribute(AttributeType::Hunger, 0);
  StepHours(0.2f);
  EXPECT_FALSE(Sleeping(colonist)) << "the sleep's own rule";
  // Energy is at most about 18 here, still low, so the rest must not only end but also not begin
  // again while hunger is empty.
  EXPECT_FALSE(colonist->GetAttributes()->IsResting());

  Colonist* other = MakeAdult(8);
  // Must be cleared before energy drops and a frame runs, or the rest would already have begun.
  other->GetAttributes()->auto_sleep = false;
  other->GetAttributes()->SetAttribute(AttributeType::Energy, 10);
  StepHours(0.2f);
  EXPECT_FALSE(Sleeping(other));
}

TEST_F(ColonistRest, ARestSavedGoesOnAfterALoadAndStillEndsRested) {
  const std::string uid = MakeAdult(0)->UID();
  // Looks the colonist up afresh on each call, as a pointer taken before the reload must not be
  // used after it. Gives null when nobody has the id.
  auto find = [&]() -> Colonist* {
    for (Colonist* c : Colonist::colonist_list)
      if (c->UID() == uid) return c;
    return nullptr;
  };
  find()->GetAttributes()->SetAttribute(AttributeType::Energy, 20);
  world->Step(0.01f);
  ASSERT_TRUE(Sleeping(find()));
  SaveAndReload();
  ASSERT_TRUE(find());
  StepHours(0.3f);
  EXPECT_TRUE(Sleeping(find()));
  EXPECT_TRUE(find()->GetAttributes()->IsResting()) << "a load gives the sleep back as the colony's; it is the rest";
  // Two hours since the rest began, past the 1.75 needed to climb from 20 to 90.
  StepHours(1.7f);
  EXPECT_FALSE(Sleeping(find())) << "woken rested, not left asleep until hunger runs out";
  // The mark kept in the save under this key must go when the rest ends, or a later load would
  // find a rest that is over.
  EXPECT_FALSE(SaveData::Get()->HasCustomInt(uid + "_rest"));
}

// Each case varies reach, sleep and the hearth's setting, and reads the result off heat, which has
// no drain of its own here.
TEST_F(ColonistRest, AHearthWarmsTheColonistsWithinReachAndOnlySleepersWhenItSaysSo) {
  struct Case {
    const char* name;
    bool sleepers_only;
    float distance;
    bool asleep;
    float heat_after_an_hour;  // from 50; the hearth gives 5 an hour
  };
  for (const Case& c : std::vector<Case>{
           {"asleep within reach", true, 2, true, 55},
           {"awake by a hearth for sleepers", true, 2, false, 50},
           {"awake by an open hearth", false, 2, false, 55},
           {"asleep out of reach", false, 3.5f, true, 50},
       }) {
    SCOPED_TRACE(c.name);
    // The fire stays at the origin and the colonist is placed along x, so `distance` is the
    // distance between them: 2 is inside the radius of 3, 3.5 outside.
    engine::GameObject* fire = world->CreateObject("Fire");
    Hearth* hearth = fire->AddComponent<Hearth>();
    hearth->value_per_hour = 5;
    hearth->radius = 3;
    hearth->sleepers_only = c.sleepers_only;
    Colonist* colonist = MakeAdult(c.distance);
    // Ordered directly and without a target, so the colonist sleeps on the spot and keeps its
    // distance from the fire.
    if (c.asleep) colonist->Order(ActionBasic::Get("sleep"));
    ASSERT_EQ(Sleeping(colonist), c.asleep);
    StepHours(1);
    EXPECT_NEAR(colonist->GetAttributes()->GetAttributeValue(AttributeType::Heat), c.heat_after_an_hour, 0.2f);
    // Both go before the next case, since a hearth left at the origin would add its own 5 an hour
    // to the next colonist's heat.
    world->DestroyImmediate(&colonist->gameObject());
    world->DestroyImmediate(fire);
    world->Step(0.001f);
  }
}
