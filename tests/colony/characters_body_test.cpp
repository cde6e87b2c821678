// The character's own state: waits, death, its world-state record, turning and bonuses.
#include <cmath>
#include <string>
#include <vector>

#include "characters_test_support.h"
#include "colony/characters/CharacterBonusSource.h"
#include "colony/combat/Destructible.h"
#include "colony/state/SaveData.h"
#include "colony/world/Inventory.h"

namespace Quarrow::Testing {
namespace {

using CharacterBodyTest = CharacterTest;

TEST_F(CharacterBodyTest, TimedWaitsFollowTheSpeedFactor) {
  struct Case {
    float speed;
    float wanted;  // seconds of frame time until the callback
  };
  // At 0.001 or below the wait is 0 seconds: called back on the next frame, paused as the colony is.
  for (const Case c : {Case{1, 1.0f}, Case{2, 0.5f}, Case{4, 0.25f}, Case{0.0005f, 0.0f}}) {
    SCOPED_TRACE(c.speed);
    NewWorld();
    Game(c.speed);
    Character* c1 = MakeCharacter("Waiter", {0, 0, 0});
    Frames(1);
    int calls = 0;
    c1->WaitFor(1.0f, [&] { ++calls; });
    EXPECT_TRUE(c1->IsWaiting());
    c1->WaitFor(0.1f, [&] { calls += 100; });  // ignored: a wait is running
    const float step = 1.0f / 30;
    float waited = 0;
    while (calls == 0 && waited < 3) {
      Frames(1, step);
      waited += step;
    }
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(c1->IsWaiting());
    // Called on the first frame at or past the wanted time (a frame's rounding either side).
    EXPECT_GE(waited, c.wanted - 0.001f);
    EXPECT_LE(waited, std::max(c.wanted, step) + step + 0.001f);
  }
}

TEST_F(CharacterBodyTest, AStaleWaitCallbackNeverCancelsANewerOrder) {
  Character* hauler = MakeCharacter("Hauler", {0, 0, 0});
  auto store = Action("store");
  auto chop = Action("chop");
  int moved = 0;
  // As a store action does: wait, then hand the goods over and stand.
  store->on_start = [&](Character* c, Interactable*) {
    c->WaitFor(1.0f, [c, &moved] {
      ++moved;
      c->StopAction();
      c->StopMove();
    });
  };
  hauler->Order(store, nullptr, true);
  ASSERT_EQ(hauler->GetAction(), store);
  ASSERT_TRUE(hauler->IsWaiting());
  Frames(10);

  // The player's order comes in mid-wait: the old wait ends with its order.
  Interactable* tree = MakeTarget("Tree", {30, 0, 0});
  hauler->Order(chop, tree, false);
  EXPECT_FALSE(hauler->IsWaiting()) << "stopping the order ends its wait";
  Frames(60);
  EXPECT_EQ(moved, 0) << "no goods moved after the action was stopped";
  ASSERT_TRUE(hauler->GetOrder());
  EXPECT_FALSE(hauler->IsAutoAction());
  EXPECT_EQ(hauler->GetOrder()->target.get(), tree) << "the player's order still runs";

  // Undisturbed, the same wait calls back.
  hauler->Order(store, nullptr, true);
  Frames(40);
  EXPECT_EQ(moved, 1);
  EXPECT_TRUE(hauler->IsIdle());
}

TEST_F(CharacterBodyTest, DeathIsRaisedOnceHoweverItComes) {
  struct Case {
    const char* name;
    bool destructible;
    std::function<void(Character*)> kill;
  };
  const Case cases[] = {
      {"Kill with a Destructible", true, [](Character* c) { c->Kill(); }},
      {"Kill twice", true,
       [](Character* c) {
         c->Kill();
         c->Kill();
       }},
      {"the Destructible's death", true, [](Character* c) { c->GetDestructible()->TakeDamage(1000); }},
      {"Kill without a Destructible", false, [](Character* c) { c->Kill(); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string uid = "victim_" + std::to_string(n++);
    engine::GameObject* o = c.destructible ? Make<Selectable, UniqueID, Destructible, Character>("Victim")
                                           : Make<Selectable, UniqueID, Character>("Victim");
    o->GetComponent<UniqueID>()->uid = uid;
    Start(o);
    Character* victim = o->GetComponent<Character>();
    Frames(1);
    ASSERT_TRUE(SaveData::Get()->HasCharacter(uid));
    int character_deaths = 0, destructible_deaths = 0;
    victim->onDeath.Add([&] { ++character_deaths; });
    if (Destructible* d = victim->GetDestructible()) d->onDeath.Add([&] { ++destructible_deaths; });
    c.kill(victim);
    EXPECT_EQ(character_deaths, 1);
    EXPECT_TRUE(victim->IsDead());
    EXPECT_FALSE(SaveData::Get()->HasCharacter(uid));
    EXPECT_TRUE(SaveData::Get()->IsObjectRemoved(uid));
    if (c.destructible) {
      EXPECT_EQ(destructible_deaths, 1);
    }
    Frames(45);  // the object goes after its delay
    EXPECT_EQ(character_deaths, 1);
    EXPECT_FALSE(SaveData::Get()->HasCharacter(uid)) << "a dead character writes no record again";
    EXPECT_EQ(Character::Get(uid), nullptr);
  }
}

TEST_F(CharacterBodyTest, CharactersWithoutAnIdShareNoRecord) {
  Character* a = MakeCharacter("A", {1, 0, 0});
  Character* b = MakeCharacter("B", {2, 0, 0});
  Character* named = MakeCharacter("Named", {3, 0, 0}, "named_1");
  Frames(2);
  SaveData* save = SaveData::Get();
  EXPECT_FALSE(save->HasCharacter("")) << "no record under the empty key";
  EXPECT_EQ(Character::Get(""), nullptr);
  EXPECT_EQ(Character::Get("named_1"), named);
  EXPECT_EQ(a->Record(), nullptr);
  EXPECT_EQ(b->Record(), nullptr);
  ASSERT_TRUE(save->HasCharacter("named_1"));
  EXPECT_EQ(save->GetCharacter("named_1")->pos.ToVector(), glm::vec3(3, 0, 0));

  // The record follows the character every frame, also after the world state lost it.
  named->transform().SetPosition({5, 0, 5});
  Frames(1);
  EXPECT_EQ(save->GetCharacter("named_1")->pos.ToVector(), glm::vec3(5, 0, 5));
  save->RemoveCharacter("named_1");
  Frames(1);
  ASSERT_TRUE(save->HasCharacter("named_1"));
  EXPECT_EQ(save->GetCharacter("named_1")->pos.ToVector(), glm::vec3(5, 0, 5));
  // And a new world state gets its own record.
  SaveData* fresh = SaveData::NewGame("other");
  Frames(1);
  EXPECT_TRUE(fresh->HasCharacter("named_1"));
}

TEST_F(CharacterBodyTest, NearestSearchesAreStrictAndTheEarlierOneWinsATie) {
  Character* first = MakeCharacter("First", {2, 0, 0});
  Character* second = MakeCharacter("Second", {-2, 0, 0});
  Character* far = MakeCharacter("Far", {5, 0, 0});
  EXPECT_EQ(Character::GetNearest({0, 0, 0}, 10), first);
  EXPECT_EQ(Character::GetNearest({0, 0, 0}, 10, first), second);
  EXPECT_EQ(Character::GetNearest({0, 0, 0}, 2), nullptr) << "exactly at range does not count";
  EXPECT_EQ(Character::GetNearest({5, 0, 0}, 0.5f), far);
}

TEST_F(CharacterBodyTest, TurningTowardItsFacingAndKeepingItsRotationWithoutOne) {
  Character* turner = MakeCharacter("Turner", {0, 0, 0});
  turner->FaceToward({10, 0, 0});
  EXPECT_EQ(turner->GetFacing(), glm::vec3(1, 0, 0));
  Frames(1);  // 250 degrees a second: a 30th of a second turns it about 8 degrees
  const float yaw = turner->transform().eulerAngles().y;
  EXPECT_GT(yaw, 5.0f);
  EXPECT_LT(yaw, 12.0f);
  Frames(30);
  EXPECT_NEAR(turner->transform().forward().x, 1.0f, 1e-4f);

  // Nothing to face (straight above, or a zero direction): the rotation stays.
  const glm::quat before = turner->transform().rotation();
  turner->FaceToward({0, 5, 0});
  EXPECT_EQ(turner->GetFacing(), glm::vec3(0.0f));
  Frames(5);
  EXPECT_EQ(turner->transform().rotation(), before);
  turner->SetFacing(glm::vec3(0.0f));
  Frames(5);
  EXPECT_EQ(turner->transform().rotation(), before);
  EXPECT_FALSE(turner->IsFronted()) << "a zero facing hits nothing";
}

// A sibling adding a fixed bonus to every query of one type, as equipment would.
class FixedBonus : public engine::Component, public CharacterBonusSource {
 public:
  BonusType type = BonusType::MoveSpeed;
  float value = 0;
  int asked = 0;
  int BonusSourceOrder() const override { return 0; }
  void AddCharacterBonus(float& sum, BonusType t, Interactable*, const CraftData*) const override {
    ++const_cast<FixedBonus*>(this)->asked;
    if (t == type) sum += value;
  }
};

TEST_F(CharacterBodyTest, BonusSumsAreCachedUntilTheyChange) {
  engine::GameObject* o = Start(Make<Selectable, Inventory, FixedBonus, Character>("Runner"));
  Character* runner = o->GetComponent<Character>();
  FixedBonus* gear = o->GetComponent<FixedBonus>();
  gear->value = 0.5f;
  runner->InvalidateBonuses();
  EXPECT_FLOAT_EQ(runner->GetBonusMult(BonusType::MoveSpeed), 1.5f);
  const int asked = gear->asked;
  for (int i = 0; i < 10; ++i) runner->GetBonusValue(BonusType::MoveSpeed);
  EXPECT_EQ(gear->asked, asked) << "asked again only after a change";

  runner->SetTempBonusEffect(BonusType::MoveSpeed, 0.25f, 1);
  EXPECT_FLOAT_EQ(runner->GetBonusValue(BonusType::MoveSpeed), 0.75f);
  gear->value = 1;
  Character::InvalidateAllBonuses();
  EXPECT_FLOAT_EQ(runner->GetBonusValue(BonusType::MoveSpeed), 1.25f);
  runner->RemoveTempBonusEffect(BonusType::MoveSpeed);
  EXPECT_FLOAT_EQ(runner->GetBonusValue(BonusType::MoveSpeed), 1.0f);

  // Replacing: a lower value lasting longer replaces, a lower and shorter one is ignored.
  runner->SetTempBonusEffect(BonusType::GatherSpeed, 2, 1);
  runner->SetTempBonusEffect(BonusType::GatherSpeed, 1, 0.5f);
  EXPECT_EQ(runner->GetTempBonusEffectValue(BonusType::GatherSpeed), 2);
  runner->SetTempBonusEffect(BonusType::GatherSpeed, 1, 3);
  EXPECT_EQ(runner->GetTempBonusEffectValue(BonusType::GatherSpeed), 1);
  EXPECT_FLOAT_EQ(runner->GetBonusValue(BonusType::GatherSpeed), 1);

  // Cargo bonus from the inventory bonus, halves to even.
  gear->type = BonusType::InventorySize;
  Inventory* bag = o->GetComponent<Inventory>();
  for (const auto& [bonus, slots] : {std::pair{2.5f, 2}, {3.5f, 4}, {0.4f, 0}, {1.6f, 2}}) {
    gear->value = bonus;
    runner->InvalidateBonuses();
    Frames(16);  // past one slow update
    EXPECT_EQ(bag->cargo_bonus, slots) << bonus;
  }
}

TEST_F(CharacterBodyTest, ATemporaryEffectCountsUntilItsTimeRunsOut) {
  Game(1);
  Character* c = MakeCharacter("Blessed", {0, 0, 0});
  Frames(1);
  // Duration 0: it counts for the frame in which it runs out, then it is gone.
  c->SetTempBonusEffect(BonusType::BuildSpeed, 1, 0);
  EXPECT_EQ(c->GetBonusValue(BonusType::BuildSpeed), 1);
  Frames(1);
  EXPECT_EQ(c->GetBonusValue(BonusType::BuildSpeed), 0);
  EXPECT_EQ(c->GetTempBonusEffectDuration(BonusType::BuildSpeed), 0);
  // A long one lasts.
  c->SetTempBonusEffect(BonusType::BuildSpeed, 2, 5);
  Frames(3);
  EXPECT_EQ(c->GetBonusValue(BonusType::BuildSpeed), 2);
  EXPECT_LT(c->GetTempBonusEffectDuration(BonusType::BuildSpeed), 5) << "its time runs in game hours";
}

TEST_F(CharacterBodyTest, SlowUpdatesOfACrowdAreSpreadOverTheHalfSecond) {
  std::vector<float> phases;
  for (int i = 0; i < 16; ++i) phases.push_back(MakeCharacter("C" + std::to_string(i), {0, 0, 0})->update_timer);
  std::sort(phases.begin(), phases.end());
  EXPECT_EQ(std::unique(phases.begin(), phases.end()), phases.end()) << "sixteen characters, sixteen phases";
  EXPECT_GE(phases.front(), 0.0f);
  EXPECT_LT(phases.back(), 0.5f);
}

}  // namespace
}  // namespace Quarrow::Testing
