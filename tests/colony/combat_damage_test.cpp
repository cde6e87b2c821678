// Hit points of colony objects: armor, death, loot, regeneration, the bar, and what the world
// state keeps of them across a save.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "colony/combat/AttackExperience.h"
#include "colony/combat/Destructible.h"
#include "colony/combat/PlacementPreview.h"
#include "colony/content/LootData.h"
#include "colony/core/TheGame.h"
#include "colony/ui/HPBar.h"
#include "colony/world/Item.h"
#include "colony/world/Selectable.h"
#include "colony/world/Spawnable.h"
#include "engine/content/Content.h"
#include "engine/ui/CanvasGroup.h"
#include "world_test_support.h"

namespace Quarrow::Testing {
namespace {

// Learns from its hits as a colonist does.
class TestLearner : public engine::Component, public AttackExperience {
 public:
  // One AddXP call as it arrived, kept in call order so a test can check how many awards a hit
  // gave, in what order and for which target.
  struct Gain {
    BonusType type;
    float xp;
    Interactable* target;
  };
  std::vector<Gain> gains;
  void AddXP(BonusType type, float xp, Interactable* target, const CraftData*) override {
    gains.push_back({type, xp, target});
  }
};

// A building's preview while the player places it.
class TestPreview : public engine::Component, public PlacementPreview {
 public:
  // Public so that a test can end the placement by hand; a Destructible on the same object refuses
  // attacks while this is true.
  bool placing = true;
  bool IsInPlacementMode() const override { return placing; }
};

// Crate only builds an object and Begin starts it, so a test can set armor, loot, regeneration or
// a bar in between and have them in place when the hit points start up.
class DamageTest : public WorldTest {
 protected:
  // Probabilities of 1 and 0 take the chance out of the loot rolls: one table always gives wood,
  // the other never does. The child of the bar template must keep the name "Group", because the
  // bar test looks it up by that name to read its alpha.
  void SetUp() override {
    WorldTest::SetUp();
    content.Write("assets/loot/wood_only.json",
                  R"({ "@type": "LootData", "items": [ { "item": "items/wood", "probability": 1 } ] })");
    content.Write("assets/loot/nothing.json",
                  R"({ "@type": "LootData", "items": [ { "item": "items/wood", "probability": 0 } ] })");
    content.Write("templates/Bar.json", R"({ "name": "Bar", "components": [ { "@type": "HPBar" } ],
        "children": [ { "name": "Group", "components": [ { "@type": "CanvasGroup" } ] } ] })");
  }

  // A crate with an id ("" for none), a selectable, a collider and hit points, not started yet.
  Destructible* Crate(const std::string& uid, int hp, const glm::vec3& pos = glm::vec3(0.0f)) {
    // Only the object's name falls back to "Crate"; the uid itself stays empty, so the crate
    // really has no id.
    engine::GameObject* o =
        Make<UniqueID, Selectable, Interactable, engine::BoxCollider, Destructible>(uid.empty() ? "Crate" : uid, pos);
    o->GetComponent<UniqueID>()->uid = uid;
    o->GetComponent<Destructible>()->hp = hp;
    return o->GetComponent<Destructible>();
  }
  static Destructible* Begin(Destructible* d) {
    Start(&d->gameObject());
    return d;
  }
  // The colony's controller, so game hours pass.
  TheGame* Game() {
    Start(Make<TheGame>("TheGame"));
    return world->FindObjectOfType<TheGame>();
  }
  static std::shared_ptr<CSData> Asset(const std::string& path) {
    return std::dynamic_pointer_cast<CSData>(engine::Content::LoadAsset(path));
  }
  // Saves the world state, drops it and reads it back, in a new world: a restart.
  void SaveAndRestart() {
    // The order matters. Unloading after the save forces the later Load to read the file, so a
    // value that was never written cannot pass by still being in memory. Callers must build their
    // objects and fetch SaveData::Get() again afterwards.
    ASSERT_TRUE(SaveData::Save("damage", SaveData::GetShared()));
    SaveData::Unload();
    NewWorld();
    ASSERT_NE(SaveData::Load("damage"), nullptr);
  }
};

// A hit costs the larger of 1 and damage minus armor, and hit points stop at 0. So 10 against 3
// costs 7 and leaves 93, while 12 against -3 costs 15 and leaves 85. In the last row INT_MAX plus
// 5 does not fit in an int, so the subtraction has to be guarded.
TEST_F(DamageTest, ArmorNeverLetsAHitDoLessThanOnePoint) {
  struct Case {
    int damage, armor, hp_after;
  };
  const Case cases[] = {
      {5, 10, 99},        // armor above the hit
      {3, 3, 99},         // armor equal to it
      {10, 3, 93},        //
      {0, 0, 99},         // no hit at all still costs a point
      {-7, 0, 99},        // nor does a negative one heal
      {12, -3, 85},       // negative armor adds to the hit
      {INT_MAX, -5, 0},   // no wrap-around into healing: dead
  };
  // A new crate for each row, so that every hit starts from 100 and no row depends on the one
  // before.
  for (const Case& c : cases) {
    Destructible* d = Crate("", 100);
    d->armor = c.armor;
    Begin(d);
    d->TakeDamage(c.damage);
    EXPECT_EQ(d->HP(), c.hp_after) << c.damage << " against armor " << c.armor;
    EXPECT_EQ(d->IsDead(), c.hp_after == 0);
  }
}

// Three listeners and a removal listener write into one list, so the test checks the order of the
// events as well as their number.
TEST_F(DamageTest, DeathComesOnceWithOneDropAndOneRemoval) {
  Destructible* d = Crate("Crate01", 3);
  d->loots = {Asset("loot/wood_only")};
  Begin(d);
  engine::GameObject* attacker = Start(Make<Selectable>("Attacker"));
  Selectable* select = d->GetSelectable();
  std::vector<std::string> heard;
  d->onDamaged.Add([&] { heard.push_back("damaged"); });
  d->onDamagedBy.Add([&](Selectable*) { heard.push_back("damaged by"); });
  // The crate must already count as dead when this runs. Otherwise the Kill below would raise
  // onDeath again, and the listener would call itself without end.
  d->onDeath.Add([&] {
    heard.push_back("death");
    // Listeners that hit or kill again change nothing.
    d->Kill();
    d->TakeDamage(5);
  });
  select->onRemove.Add([&] { heard.push_back("removed"); });
  world->Step(0.1f);

  // Killed by the hit: no onDamagedBy, it is dead by then.
  d->TakeDamage(attacker->GetComponent<Selectable>(), 3);
  EXPECT_EQ(heard, (std::vector<std::string>{"damaged", "death", "removed"}));
  EXPECT_TRUE(d->IsDead());
  EXPECT_EQ(d->HP(), 0);
  EXPECT_FALSE(d->CanBeAttacked());
  // The collider goes off at the moment of death, while the object itself lasts until a later
  // step.
  EXPECT_FALSE(d->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_EQ(Item::GetAll().size(), 1u);
  EXPECT_TRUE(SaveData::Get()->IsObjectRemoved("Crate01"));

  // Every later way to kill it does nothing more.
  d->Kill();
  // A different way in: this goes through the Selectable, which must also notice that the death
  // has already happened.
  select->Kill(0);
  d->TakeDamage(10);
  d->Heal(10);
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(Item::GetAll().size(), 1u);
  EXPECT_EQ(d->HP(), 0);

  // The step destroys the object, so the raw pointer must not be used after it. The Ref turns
  // false instead, and the item count shows that the removal itself drops nothing more.
  engine::Ref<Destructible> ref(d);
  world->Step(0.1f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(Item::GetAll().size(), 1u);
}

// Killing through the Selectable must not skip the Destructible: its onDeath, its loot and its own
// removal delay all still apply.
TEST_F(DamageTest, SelectableKillGoesThroughTheHitPoints) {
  Destructible* d = Begin(Crate("Crate02", 50));
  d->loots = {Asset("loot/wood_only")};
  d->destroy_delay = 2;
  int deaths = 0;
  d->onDeath.Add([&] { ++deaths; });
  engine::Ref<Destructible> ref(d);
  world->Step(0.1f);
  d->GetSelectable()->Kill(0);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(Item::GetAll().size(), 1u);
  // The delay is 2 seconds. After this step 1 has passed and the object is still there; the next
  // step brings it to 2.5 and it goes.
  world->Step(1);
  EXPECT_TRUE(ref) << "kept for its removal delay";
  world->Step(1.5f);
  EXPECT_FALSE(ref);
}

// Follows one wall through its life: every change of its hit points is written to the save at
// once, a restart resumes from that value, and death erases the value but leaves the removal on
// record.
TEST_F(DamageTest, HitPointsLiveInTheWorldStateUntilDeath) {
  TheGame* game = Game();
  Destructible* d = Crate("Wall01", 100);
  d->hp_regen = 10;  // per game hour: 0.4 a second at the default speed
  Begin(d);
  world->Step(0.01f);
  SaveData* save = SaveData::Get();
  const std::string key = "Wall01_hp";
  EXPECT_EQ(d->HPUID(), key);

  d->TakeDamage(50);
  EXPECT_EQ(save->GetCustomInt(key), 50);
  d->Heal(20);
  EXPECT_EQ(save->GetCustomInt(key), 70);
  d->Heal(1000);
  EXPECT_EQ(d->HP(), 100) << "never above the maximum";
  EXPECT_EQ(save->GetCustomInt(key), 100);

  // Regeneration stores every point it gives, one a frame at most, and stops at the maximum.
  d->TakeDamage(3);
  // Each of these frames earns 2 points' worth but gives only one, so 97 reaches 100 in three
  // frames. The other seven check that it stays there.
  for (int i = 0; i < 10; ++i) world->Step(5);
  EXPECT_EQ(d->HP(), 100);
  EXPECT_EQ(save->GetCustomInt(key), 100);
  d->TakeDamage(50);
  world->Step(3);  // 1.2 points' worth
  EXPECT_EQ(d->HP(), 51);
  EXPECT_EQ(save->GetCustomInt(key), 51);
  // If the unused part were paid out at once, this would jump to 55 instead of 52.
  world->Step(10);  // 4 points' worth, but one a frame
  EXPECT_EQ(d->HP(), 52);
  EXPECT_EQ(save->GetCustomInt(key), 52);
  game->Pause();
  world->Step(10);
  EXPECT_EQ(d->HP(), 52) << "not while the game is paused";
  game->Unpause();

  // A restart finds the hit points as they were left.
  SaveAndRestart();
  // The 100 given here is the maximum. The current value comes from the save when the crate
  // starts, which is why HP and MaxHP differ below.
  Destructible* back = Begin(Crate("Wall01", 100));
  world->Step(0.01f);
  EXPECT_EQ(back->HP(), 52);
  EXPECT_EQ(back->MaxHP(), 100);

  // Dead, the value is gone, and so is the object after the next restart.
  back->TakeDamage(100);
  // The key is removed, not left at 0, so the save does not collect entries for dead objects.
  EXPECT_FALSE(SaveData::Get()->HasCustomInt(key));
  world->Step(0.01f);
  SaveAndRestart();
  EXPECT_FALSE(SaveData::Get()->HasCustomInt(key));
  // Held by a Ref from the start, since this object is expected to be destroyed by the updates
  // that follow.
  engine::Ref<Destructible> again(Begin(Crate("Wall01", 100)));
  world->Step(0.01f);
  world->Step(0.01f);
  EXPECT_FALSE(again) << "a removed object does not come back";
}

// A rate of 0.01 counts as none. The five steps make 5000 seconds, or 200 game hours at 25 seconds
// each, which would be worth 2 points if the rate were applied; so 90 shows that it is ignored and
// not just too slow to see.
TEST_F(DamageTest, RegenerationNeedsARateAboveTheSmallest) {
  Game();
  Destructible* slow = Crate("Slow01", 100);
  slow->hp_regen = 0.01f;
  Begin(slow);
  Destructible* none = Begin(Crate("None01", 100));
  world->Step(0.01f);
  slow->TakeDamage(10);
  none->TakeDamage(10);
  for (int i = 0; i < 5; ++i) world->Step(1000);
  EXPECT_EQ(slow->HP(), 90);
  EXPECT_EQ(none->HP(), 90);
}

// The bar is created on the first damage, then hidden and shown as the ratio changes, and
// destroyed when its target dies.
TEST_F(DamageTest, TheBarShowsWhileDamagedAndGoesWithTheTarget) {
  Destructible* d = Crate("Crate03", 10);
  d->hp_bar = engine::TemplateRef{"Bar"};
  d->destroy_delay = 5;
  Begin(d);
  world->Step(0.1f);
  EXPECT_FALSE(d->hbar) << "unhurt: no bar";

  d->TakeDamage(3);
  // Two steps are needed: the bar object is made in the first, and its ratio and visibility are
  // only set by its own update in the second.
  world->Step(0.1f);  // made
  world->Step(0.1f);  // its first update
  ASSERT_TRUE(d->hbar);
  EXPECT_EQ(d->hbar->parent(), &d->gameObject());
  HPBar* bar = d->hbar->GetComponent<HPBar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->target.get(), d);
  EXPECT_FLOAT_EQ(bar->ratio, 0.7f);
  EXPECT_TRUE(bar->IsShown());
  EXPECT_EQ(d->hbar->FindChild("Group")->GetComponent<engine::ui::CanvasGroup>()->alpha, 1.0f);

  d->Heal(3);
  // Healing back to 10 of 10 hides the bar but keeps the object, so the same pointer can still be
  // read here.
  world->Step(0.1f);
  EXPECT_FLOAT_EQ(bar->ratio, 1.0f);
  EXPECT_FALSE(bar->IsShown());
  EXPECT_EQ(d->hbar->FindChild("Group")->GetComponent<engine::ui::CanvasGroup>()->alpha, 0.0f);

  // A separate reference, so the check below follows the bar object itself, whatever death does to
  // the crate's hbar field.
  engine::Ref<engine::GameObject> bar_object = d->hbar;
  // The removal delay is 5 seconds and only 0.2 pass below, so the bar has to go because of the
  // death and not along with its parent.
  d->Kill();
  world->Step(0.1f);
  world->Step(0.1f);
  EXPECT_FALSE(bar_object) << "gone with its target's death";
  EXPECT_TRUE(engine::Ref<Destructible>(d)) << "while the object waits for its removal";
}

// The loot list may mix items, loot tables and spawns, and repeats count again. The last row gives
// one wood directly and one from the table, plus one rock: 2 items and 1 spawn.
TEST_F(DamageTest, EachLootEntryDropsOnceAroundTheObject) {
  struct Case {
    std::vector<std::string> loots;
    size_t items, spawns;
  };
  const Case cases[] = {
      {{"items/wood"}, 1, 0},
      {{"loot/wood_only", "loot/wood_only"}, 2, 0},
      {{"loot/nothing"}, 0, 0},       // a table that rolls nothing
      {{"spawns/rock"}, 0, 1},
      {{"groups/metal"}, 0, 0},       // not a kind that drops
      {{"items/wood", "spawns/rock", "loot/nothing", "loot/wood_only"}, 2, 1},
  };
  const glm::vec3 at(10, 0, -4);
  for (const Case& c : cases) {
    // Drops of earlier rows stay in the world, so each row compares the difference and not the
    // total.
    const size_t items = Item::GetAll().size();
    const size_t spawns = world->FindObjectsOfType<Spawnable>().size();
    Destructible* d = Crate("", 1, at);
    for (const std::string& path : c.loots) d->loots.push_back(Asset(path));
    Begin(d)->TakeDamage(1);
    EXPECT_EQ(Item::GetAll().size() - items, c.items) << c.loots.front();
    EXPECT_EQ(world->FindObjectsOfType<Spawnable>().size() - spawns, c.spawns) << c.loots.front();
  }
  // Covers the items of all the rows, since every crate stood at the same place. They land at the
  // crate's height in a ring 0.5 to 1 away; the 1e-4 allows for rounding.
  for (Item* item : Item::GetAll()) {
    const glm::vec3 offset = item->transform().position() - at;
    EXPECT_EQ(offset.y, 0.0f);
    const float distance = glm::length(glm::vec2(offset.x, offset.z));
    EXPECT_GE(distance, 0.5f - 1e-4f);
    EXPECT_LE(distance, 1.0f + 1e-4f);
  }
}

// This overload takes the attacking character. The target survives with 13 of 20, so onDamagedBy
// is raised, with the Selectable on the attacker's own object.
TEST_F(DamageTest, AColonistsHitTeachesItAndNamesItAsTheAttacker) {
  engine::GameObject* fighter = Start(Make<Selectable, Character, TestColonist, TestLearner>("Fighter"));
  Destructible* d = Begin(Crate("Wolf01", 20));
  Selectable* heard_from = nullptr;
  d->onDamagedBy.Add([&](Selectable* s) { heard_from = s; });

  d->TakeDamage(fighter->GetComponent<Character>()->AsCharacter(), 7);
  EXPECT_EQ(d->HP(), 13);
  EXPECT_EQ(heard_from, fighter->GetComponent<Selectable>());
  const auto& gains = fighter->GetComponent<TestLearner>()->gains;
  // One hit teaches twice, first for AttackValue and then for AttackPercent, each with the 7
  // points of damage as its experience.
  ASSERT_EQ(gains.size(), 2u);
  EXPECT_EQ(gains[0].type, BonusType::AttackValue);
  EXPECT_EQ(gains[1].type, BonusType::AttackPercent);
  for (const auto& gain : gains) {
    EXPECT_EQ(gain.xp, 7.0f);
    EXPECT_EQ(gain.target, d->GetInteractable());
  }
}

TEST_F(DamageTest, WhoCanBeAttackedAndFound) {
  Destructible* ally = Crate("", 10, {1, 0, 0});
  ally->target_team = AttackTeam::Ally;
  Destructible* enemy_far = Crate("", 10, {4, 0, 0});
  enemy_far->target_team = AttackTeam::Enemy;
  Destructible* enemy_near = Crate("", 10, {2, 0, 0});
  enemy_near->target_team = AttackTeam::Enemy;
  Destructible* twin = Crate("", 10, {-2, 0, 0});  // as near as enemy_near, but later
  twin->target_team = AttackTeam::Enemy;
  Destructible* wall = Crate("", 10, {0.5f, 0, 0});
  wall->target_team = AttackTeam::CantBeAttacked;
  for (Destructible* d : {ally, enemy_far, enemy_near, twin, wall}) Begin(d);
  // Stands at 3, nearer than enemy_far at 4, but its team is left at the default, so the searches
  // for enemies pass it over.
  engine::GameObject* placing = Start(Make<Destructible, TestPreview>("Preview", {3, 0, 0}));

  EXPECT_TRUE(ally->IsAlly());
  EXPECT_TRUE(enemy_near->CanBeAttacked());
  EXPECT_FALSE(wall->CanBeAttacked());
  EXPECT_FALSE(placing->GetComponent<Destructible>()->CanBeAttacked());
  placing->GetComponent<TestPreview>()->placing = false;
  EXPECT_TRUE(placing->GetComponent<Destructible>()->CanBeAttacked());

  const glm::vec3 origin(0.0f);
  // Without a team the search does not ask whether the target can be attacked, so the wall at 0.5
  // wins.
  EXPECT_EQ(Destructible::GetNearest(origin, 100), wall);
  EXPECT_EQ(Destructible::GetNearest(AttackTeam::Enemy, origin, 100), enemy_near) << "the earlier of two";
  // The extra argument leaves one object out, which lets its twin at the same distance come up.
  EXPECT_EQ(Destructible::GetNearest(AttackTeam::Enemy, enemy_near, origin, 100), twin);
  // Both near enemies are at exactly 2, so a range of 2 finds neither.
  EXPECT_EQ(Destructible::GetNearest(AttackTeam::Enemy, origin, 2), nullptr) << "strictly within range";
  enemy_near->Kill();
  twin->Kill();
  EXPECT_EQ(Destructible::GetNearest(AttackTeam::Enemy, origin, 100), enemy_far) << "the dead are skipped";
  EXPECT_EQ(ally->GetCenter(), glm::vec3(1, 2, 0));
}

}  // namespace
}  // namespace Quarrow::Testing
