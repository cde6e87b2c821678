// World items and spawnables: creation, records, registration of their ids, where their creation
// steps see them, re-creation after a reload, stacks that are partly taken; spawners: the
// game-time timer, its pause and persistence, the floor they spawn on and their limit.
#include <gtest/gtest.h>

#include <functional>

#include "colony/content/CraftGroupData.h"
#include "colony/core/TheGame.h"
#include "colony/world/Item.h"
#include "colony/world/Region.h"
#include "colony/world/Selectable.h"
#include "colony/world/Spawnable.h"
#include "colony/world/Spawner.h"
#include "engine/core/Log.h"
#include "world_test_support.h"

namespace Quarrow::Testing {
namespace {

// Each test opens a small scene, makes or changes stacks, then drops the world and the save data
// and checks what the file brings back. A stack's record holds its item, scene, position, quantity
// and whether it was spawned. Spawned ones are re-created from the record, while placed ones come
// from the scene and are just given their quantity.
class ItemTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // One authored stack with a fixed id and 12 pieces, away from the origin where the tests put
    // their own.
    content.Write("scenes/WorldItems.json", R"({ "objects": [)" + ColonyControllers() + R"(,
        { "name": "Placed stack", "position": [9, 0, 9], "template": "WoodPile",
          "components": [ { "@type": "UniqueID", "uid": "placed_1" }, { "@type": "Item", "quantity": 12 } ] } ] })");
    content.Write("scenes/Elsewhere.json", R"({ "objects": [)" + ColonyControllers() + "] }");
    // Drops the state held in memory, so the first Open does not begin with records from the
    // set-up.
    SaveData::Unload();
  }
  // Opens `scene` with the world state in memory and runs its start.
  void Open(const std::string& scene = "WorldItems") {
    // Replaces the world but leaves the save data alone, so records made earlier in a test are
    // still there when the scene loads.
    NewWorld();
    ASSERT_TRUE(world->LoadSceneNow(scene));
    world->Step(0.1f);
  }
  // Saves, forgets the world state and opens the scene again from the file.
  void SaveAndReload(const std::string& scene = "WorldItems") {
    // A failed ASSERT leaves this helper but not the test that called it, so the checks after the
    // call still run.
    ASSERT_TRUE(TheGame::Get()->Save());
    SaveData::Unload();
    Open(scene);
  }
  // Gives null for an unknown id. Several tests use the result directly, so there a missing stack
  // ends in a crash and not in a failed check.
  static Item* Find(const std::string& uid) {
    for (Item* item : Item::GetAll())
      if (item->UID() == uid) return item;
    return nullptr;
  }
};

TEST_F(ItemTest, AStackComesBackAfterAReloadWithItsQuantityAndId) {
  Open();
  Item* made = Item::Create(ItemData::Get("wood"), {2, 0, 3}, 7);
  ASSERT_TRUE(made);
  // Copied, because the item is destroyed by the reload below. The same goes for the record: its
  // reference is good only until the save data is unloaded.
  const std::string uid = made->UID();
  EXPECT_GE(uid.size(), 11u);
  EXPECT_EQ(made->data, ItemData::Get("wood"));
  const SaveItemData& record = *SaveData::Get()->items.Find(uid)->get();
  // The scene name is part of the record, since it decides where the stack is re-created.
  EXPECT_EQ(record, (SaveItemData{"wood", "WorldItems", {2, 0, 3}, 7, true}));
  EXPECT_EQ(made->GetSelectable()->UID(), uid);
  EXPECT_EQ(Interactable::Get(uid), made->GetInteractable());

  SaveAndReload();
  Item* back = Find(uid);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->quantity, 7);
  EXPECT_EQ(back->data, ItemData::Get("wood"));
  EXPECT_EQ(back->transform().position(), glm::vec3(2, 0, 3));
  // Objects re-created from records are gathered under this parent, which tells them apart from
  // objects that came with the scene.
  EXPECT_EQ(back->gameObject().parent(), world->Find("SaveFileSpawns"));
  EXPECT_EQ(Item::GetAll().size(), 2u) << "and the placed stack";
}

TEST_F(ItemTest, APartlyTakenStackIsNotDuplicatedByAReload) {
  Open();
  Item* made = Item::Create(ItemData::Get("wood"), {0, 0, 0}, 10);
  const std::string uid = made->UID();
  // SetQuantity writes the record at once, whereas a plain write to the field reaches it when the
  // game is saved.
  made->SetQuantity(4);
  EXPECT_EQ(made->SData()->quantity, 4);
  Item* placed = Find("placed_1");
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->quantity, 12);
  placed->quantity = 5;  // written straight into the field: the save catches it
  SaveAndReload();
  EXPECT_EQ(Find(uid)->quantity, 4);
  ASSERT_TRUE(Find("placed_1"));
  EXPECT_EQ(Find("placed_1")->quantity, 5);
  EXPECT_EQ(Find("placed_1")->gameObject().parent(), nullptr) << "placed, so restored rather than re-created";
  // With this flag set, the reload would make a second stack from the record next to the one the
  // scene loads.
  EXPECT_FALSE(SaveData::Get()->items.Find("placed_1")->get()->spawned);
}

TEST_F(ItemTest, AKilledStackIsGoneForGood) {
  Open();
  Item* made = Item::Create(ItemData::Get("wood"), {0, 0, 0}, 2);
  const std::string uid = made->UID();
  // A spawned stack needs no more than the loss of its record, because nothing else would bring it
  // back.
  made->Kill();
  EXPECT_EQ(Find(uid), nullptr) << "out of the list at once";
  EXPECT_FALSE(SaveData::Get()->HasItem(uid));
  Find("placed_1")->Kill();
  world->Step(0.1f);
  // The scene file would create the placed stack again on each load, so its id has to be
  // remembered as removed.
  EXPECT_TRUE(SaveData::Get()->IsObjectRemoved("placed_1"));
  SaveAndReload();
  EXPECT_TRUE(Item::GetAll().empty());
  EXPECT_FALSE(world->Find("Placed stack"));
}

TEST_F(ItemTest, RecordsOfOtherScenesOrOfLostContentAreNotRecreated) {
  Open();
  SaveData* w = SaveData::Get();
  *w->GetItem("far_away") = {"wood", "Elsewhere", {0, 0, 0}, 3, true};
  *w->GetItem("lost") = {"unobtainium", "WorldItems", {0, 0, 0}, 3, true};
  *w->GetItem("not_spawned") = {"wood", "WorldItems", {0, 0, 0}, 3, false};
  // Three records that must not produce a stack here: one of another scene, one with an unknown
  // item id, and one not marked as spawned.
  SaveAndReload();
  EXPECT_EQ(Find("far_away"), nullptr);
  EXPECT_EQ(Find("lost"), nullptr);
  EXPECT_EQ(Find("not_spawned"), nullptr);
  EXPECT_TRUE(SaveData::Get()->HasItem("lost")) << "the record stays";
  // Opened with the state still in memory. The record skipped before was kept and now matches the
  // scene.
  Open("Elsewhere");
  ASSERT_TRUE(Find("far_away"));
  EXPECT_EQ(Find("far_away")->quantity, 3);
}

TEST_F(ItemTest, NearestItemIsStrictlyInRangeAndTheFirstWinsATie) {
  Open();
  Item* a = Item::Create(ItemData::Get("wood"), {1, 0, 0}, 1);
  Item* b = Item::Create(ItemData::Get("stone"), {-1, 0, 0}, 1);
  // Both stacks are 1 away from the origin and the first one made wins. The placed stack, about
  // 12.7 away, is out of range.
  EXPECT_EQ(Item::GetNearest({0, 0, 0}, 5), a);
  EXPECT_EQ(Item::GetNearest({-0.5f, 0, 0}, 5), b);
  // A distance of exactly 1 is not less than the range of 1, so neither counts.
  EXPECT_EQ(Item::GetNearest({0, 0, 0}, 1), nullptr);
  EXPECT_EQ(Item::Create(nullptr, {0, 0, 0}, 1), nullptr);
  engine::LogCapture log;
  EXPECT_EQ(Item::Create(ItemData::Get("feather"), {0, 0, 0}, 1), nullptr) << "no template";
  EXPECT_TRUE(log.Contains("no template"));
}

TEST_F(ItemTest, SpawnablesAreRecordedAndComeBackTurnedAsTheyWere) {
  Open();
  // With no rotation passed, the object keeps the one of its template. The call further down
  // passes one, which then replaces it.
  engine::GameObject* rock = Spawnable::Create(SpawnData::Get("rock"), {4, 0, 1});
  ASSERT_TRUE(rock);
  EXPECT_NEAR(rock->transform().eulerAngles().y, 90.0f, 1e-3f) << "the template's own rotation";
  // The id is the only link across the reload, as the object itself is gone by then.
  const std::string uid = rock->GetComponent<UniqueID>()->uid;
  const SaveSpawnedData& record = *SaveData::Get()->spawned_objects.Find(uid)->get();
  EXPECT_EQ(record.id, "rock");
  EXPECT_EQ(record.scene, "WorldItems");
  EXPECT_TRUE(record.spawned);
  engine::GameObject* turned = Spawnable::Create(SpawnData::Get("rock"), {0, 0, 0}, glm::quat(glm::vec3(0, 0.5f, 0)));
  const std::string turned_uid = turned->GetComponent<UniqueID>()->uid;
  engine::GameObject* bare = Spawnable::Create(SpawnData::Get("bush"), {0, 0, 5});
  ASSERT_TRUE(bare && bare->GetComponent<UniqueID>()) << "an id is given to a template without one";
  SaveAndReload();

  engine::GameObject* back = UniqueID::GetByID(uid);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetComponent<Spawnable>()->data, SpawnData::Get("rock"));
  EXPECT_NEAR(glm::distance(back->transform().position(), glm::vec3(4, 0, 1)), 0.0f, 1e-5f);
  EXPECT_NEAR(back->transform().eulerAngles().y, 90.0f, 1e-3f);
  engine::GameObject* turned_back = UniqueID::GetByID(turned_uid);
  ASSERT_TRUE(turned_back);
  // A quaternion and its negative describe the same rotation, so the absolute value of the dot
  // product is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(turned_back->transform().rotation(), glm::quat(glm::vec3(0, 0.5f, 0)))), 1.0f, 1e-5f);

  // Removed for good, it is not re-created again.
  back->GetComponent<Selectable>()->Remove(0);
  // A frame runs before the save, so that the removal has been carried through when the state is
  // written.
  world->Step(0.1f);
  SaveAndReload();
  EXPECT_EQ(UniqueID::GetByID(uid), nullptr);
  EXPECT_TRUE(UniqueID::GetByID(turned_uid));
}

// Templates that carry an id of their own, as a copy of an authored object would, and a camp
// whose region is turned a quarter round.
class RunTimeObjectTest : public ItemTest {
 protected:
  void SetUp() override {
    // The base set-up comes first: it prepares the content folder and the scenes that the
    // templates below are added to.
    ItemTest::SetUp();
    content.Write("templates/MarkedPile.json", R"({ "name": "MarkedPile", "components": [
        { "@type": "Selectable" }, { "@type": "Interactable" }, { "@type": "UniqueID", "uid": "pile_template" },
        { "@type": "Item" } ] })");
    // The box is 4 by 2 by 6 and the template has a place and a quarter turn of its own, so a
    // region computed too early would show wrong numbers.
    content.Write("templates/Camp.json", R"({ "name": "Camp", "position": [50, 0, 50], "rotation": [0, 90, 0],
        "components": [ { "@type": "UniqueID", "uid": "camp_template" },
          { "@type": "BoxCollider", "size": [4, 2, 6], "is_trigger": true },
          { "@type": "Region", "region_id": "camp" }, { "@type": "Spawnable" } ] })");
    content.Write("assets/items/log.json", R"({ "@type": "ItemData", "id": "log", "title": "Log",
        "template": "MarkedPile" })");
    content.Write("assets/spawns/camp.json", R"({ "@type": "SpawnData", "id": "camp", "title": "Camp",
        "template": "Camp" })");
    // The new item and spawn definitions are found by id only after the registries have been read
    // again.
    test_support::LoadAllRegistries();
  }
};

TEST_F(RunTimeObjectTest, ObjectsMadeAtRunTimeAreFoundByTheirIdInTheSameRun) {
  Open();
  struct Case {
    const char* what;
    std::function<engine::GameObject*()> make;
  };
  const Case cases[] = {
      {"an item", [] { return &Item::Create(ItemData::Get("wood"), {1, 0, 1}, 3)->gameObject(); }},
      {"an item of a template with an id",
       [] { return &Item::Create(ItemData::Get("log"), {2, 0, 1}, 3)->gameObject(); }},
      {"a spawnable", [] { return Spawnable::Create(SpawnData::Get("rock"), {3, 0, 1}); }},
      {"a spawnable turned",
       [] { return Spawnable::Create(SpawnData::Get("rock"), {4, 0, 1}, glm::quat(1, 0, 0, 0)); }},
      {"a spawnable of a template with an id", [] { return Spawnable::Create(SpawnData::Get("camp"), {5, 0, 1}); }},
      {"a definition's object", [] { return CSObject::Create(ItemData::Get("stone"), {6, 0, 1}); }},
  };
  for (const Case& c : cases) {
    engine::GameObject* made = c.make();
    ASSERT_TRUE(made) << c.what;
    const std::string uid = made->GetComponent<UniqueID>()->uid;
    // The length alone does not prove a fresh id, since "pile_template" has 13 characters too. The
    // HasID checks after the loop show that the template's id was replaced.
    EXPECT_GE(uid.size(), 11u) << c.what;
    EXPECT_EQ(UniqueID::GetByID(uid), made) << c.what;
  }
  EXPECT_FALSE(UniqueID::HasID("pile_template")) << "a template's id names no live object";
  EXPECT_FALSE(UniqueID::HasID("camp_template"));
  EXPECT_EQ(Item::Create(ItemData::Get("log"), {0, 0, 0}, 1)->data, ItemData::Get("log"));
}

TEST_F(RunTimeObjectTest, ASpawnedRegionHasItsBoxWhereItWasPlaced) {
  Open();
  Region* camp = Spawnable::Create(SpawnData::Get("camp"), {20, 0, 5})->GetComponent<Region>();
  ASSERT_TRUE(camp);
  EXPECT_NEAR(glm::distance(camp->center, glm::vec3(20, 0, 5)), 0.0f, 1e-4f) << "not at the template's place";
  // Half of 4 by 2 by 6 is (2, 1, 3), and the quarter turn about y swaps x and z to (3, 1, 2).
  EXPECT_NEAR(glm::distance(camp->extents, glm::vec3(3, 1, 2)), 0.0f, 1e-4f) << "turned as the template is";
  // The point lies 2.5 from the centre along x: inside the turned half width of 3, outside the
  // unturned 2.
  EXPECT_TRUE(camp->IsInside({22.5f, 0, 5}));
  EXPECT_FALSE(camp->IsInside({50, 0, 50}));
  Region* turned =
      Spawnable::Create(SpawnData::Get("camp"), {-20, 0, 0}, glm::quat(1, 0, 0, 0))->GetComponent<Region>();
  EXPECT_NEAR(glm::distance(turned->center, glm::vec3(-20, 0, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(turned->extents, glm::vec3(2, 1, 3)), 0.0f, 1e-4f);
  EXPECT_EQ(Region::GetAll("camp"), (std::vector<Region*>{camp, turned}));
}

// Taken from in the frame it appeared, a stack keeps what is left: its first frame does not put
// back what its record said.
TEST_F(ItemTest, AStackTakenFromBeforeItsFirstFrameKeepsWhatIsLeft) {
  Open();
  Item* dropped = Item::Create(ItemData::Get("wood"), {0, 0, 0}, 10);
  // Written to the field alone, so the record still says 10 when the first frame comes.
  dropped->quantity = 4;
  Item* halved = Item::Create(ItemData::Get("wood"), {1, 0, 0}, 10);
  halved->SetQuantity(5);
  Find("placed_1")->SetQuantity(7);
  world->Step(0.1f);
  EXPECT_EQ(dropped->quantity, 4);
  EXPECT_EQ(halved->quantity, 5);
  EXPECT_EQ(halved->SData()->quantity, 5);

  // A placed stack has what its record says from its creation on.
  ASSERT_TRUE(TheGame::Get()->Save());
  SaveData::Unload();
  NewWorld();
  // Loaded without Open, because Open would also run a frame and the quantity has to be right
  // before that.
  ASSERT_TRUE(world->LoadSceneNow("WorldItems"));
  Item* placed = Find("placed_1");
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->quantity, 7);
  placed->quantity = 2;
  world->Step(0.1f);
  EXPECT_EQ(placed->quantity, 2);
}

// Made before the controller has read the world state, a placed stack is restored on its first
// frame instead, and still only when nothing took from it meanwhile.
TEST_F(ItemTest, AStackMadeBeforeTheWorldStateIsRestoredOnItsFirstFrame) {
  // The stacks stand before the controllers in the list and are created first, when there is no
  // record to read yet.
  content.Write("scenes/StacksFirst.json", R"({ "objects": [
      { "name": "Early stack", "template": "WoodPile", "components": [ { "@type": "UniqueID", "uid": "early" } ] },
      { "name": "Taken stack", "template": "WoodPile", "components": [ { "@type": "UniqueID", "uid": "taken" } ] },)" +
                                                  ColonyControllers() + "] }");
  Open("StacksFirst");
  Find("early")->SetQuantity(6);
  Find("taken")->SetQuantity(6);
  ASSERT_TRUE(TheGame::Get()->Save());
  SaveData::Unload();
  NewWorld();
  ASSERT_TRUE(world->LoadSceneNow("StacksFirst"));
  // Differs from what the stack was created with, which is how the first frame can tell that it
  // must leave it alone.
  Find("taken")->quantity = 3;
  world->Step(0.1f);
  EXPECT_EQ(Find("early")->quantity, 6);
  EXPECT_EQ(Find("taken")->quantity, 3);
}

// Runs one spawner over a flat floor. Its timer grows by 0.04 for each second of game time, so the
// interval of 8 takes 200 seconds.
class SpawnerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The floor's top lies at y 0 and reaches 50 units each way. A spawn radius of 0 puts objects
    // exactly at the spawner, so a test picks the spot by moving it.
    content.Write("scenes/WorldSpawner.json", R"({ "objects": [)" + ColonyControllers() + R"(,
        { "name": "Ground", "layer": "Floor", "static": true, "position": [0, -0.5, 0],
          "components": [ { "@type": "BoxCollider", "size": [100, 1, 100] } ] },
        { "name": "Spawner", "position": [0, 0, 0], "components": [ { "@type": "UniqueID", "uid": "spawner_1" },
          { "@type": "Spawner", "spawn_interval": 8, "spawn_radius": 0, "spawn_max": 1, "spawn_max_radius": 10,
            "spawn_data": ["spawns/rock"] } ] } ] })");
    SaveData::Unload();
    NewWorld();
    ASSERT_TRUE(world->LoadSceneNow("WorldSpawner"));
    world->Step(0.01f);
    spawner = world->Find("Spawner")->GetComponent<Spawner>();
  }
  // The radius of 1000 is far wider than the spawner's own 10, so rocks made at places a test
  // moved it to would be counted too.
  int Rocks() const { return CSObject::CountObjectsInRadius(SpawnData::Get("rock").get(), glm::vec3(0.0f), 1000); }
  // Goes in frames of one second, since the timer is advanced frame by frame.
  void Seconds(int n) {
    for (int i = 0; i < n; ++i) world->Step(1.0f);
  }

  Spawner* spawner = nullptr;
};

TEST_F(SpawnerTest, AnAttemptComesEveryIntervalOfGameTimeAndTheTimerStopsInAPause) {
  EXPECT_EQ(spawner->GetTimerUID(), "spawner_1_timer");
  Seconds(10);
  // 10 seconds times 0.04. The value is also kept in the save data under the timer's id.
  EXPECT_NEAR(spawner->spawn_timer, 0.4f, 1e-3f);
  EXPECT_FLOAT_EQ(SaveData::Get()->GetCustomFloat("spawner_1_timer"), spawner->spawn_timer);
  TheGame::Get()->Pause();
  Seconds(50);
  EXPECT_NEAR(spawner->spawn_timer, 0.4f, 1e-3f) << "paused";
  TheGame::Get()->Unpause();
  TheGame::Get()->SetGameSpeedMultiplier(0);
  Seconds(5);
  EXPECT_NEAR(spawner->spawn_timer, 0.4f, 1e-3f) << "speed 0";
  TheGame::Get()->SetGameSpeedMultiplier(1);
  // Brings the timer to about 7.8, just short of 8. The next 10 seconds cross the interval once.
  Seconds(185);  // 195 s of game time so far
  EXPECT_EQ(Rocks(), 0);
  Seconds(10);  // about 200 s
  EXPECT_EQ(Rocks(), 1);
  EXPECT_LT(spawner->spawn_timer, 0.5f);
}

TEST_F(SpawnerTest, TheTimerSurvivesASaveAndReload) {
  Seconds(25);
  const float timer = spawner->spawn_timer;
  EXPECT_NEAR(timer, 1.0f, 1e-3f);
  ASSERT_TRUE(TheGame::Get()->Save());
  SaveData::Unload();
  NewWorld();
  ASSERT_TRUE(world->LoadSceneNow("WorldSpawner"));
  Spawner* again = world->Find("Spawner")->GetComponent<Spawner>();
  // A frame of no length runs the start, which reads the timer back, without adding to it.
  world->Step(0.0f);
  EXPECT_FLOAT_EQ(again->spawn_timer, timer);
}

TEST_F(SpawnerTest, ObjectsAppearOnlyOnTheValidFloor) {
  spawner->Spawn();
  EXPECT_EQ(Rocks(), 1);
  engine::GameObject* made = CSObject::GetAll().back()->gameObject().root();
  EXPECT_NEAR(made->transform().position().y, 0.0f, 1e-4f) << "on the ground";

  // The floor is on another layer than 3, so the ray finds ground that does not count.
  spawner->valid_floor_layer = engine::MaskOf(3);
  spawner->Spawn();
  EXPECT_EQ(Rocks(), 1) << "not a valid floor";

  // The mask is put back first; otherwise the following refusals would come from the layer and not
  // from what stands there.
  spawner->valid_floor_layer = engine::MaskOf(engine::kFloorLayer);
  spawner->transform().SetPosition({20, 0, 20});
  // Half its height of 1 above y 0, so it rests on the floor and covers the spot under the
  // spawner.
  Box("Boulder", {20, 0.5f, 20}, {2, 1, 2});  // an obstacle on the ground
  spawner->Spawn();
  EXPECT_EQ(Rocks(), 1) << "an obstacle stands there";

  spawner->transform().SetPosition({-20, 0, -20});
  Box("Zone", {-20, 1, -20}, {4, 2, 4}, engine::kDefaultLayer, true);
  spawner->Spawn();
  EXPECT_EQ(Rocks(), 1) << "trigger volumes count as surfaces";

  // Well past the floor's edge at 50.
  spawner->transform().SetPosition({200, 0, 0});
  spawner->Spawn();
  EXPECT_EQ(Rocks(), 1) << "no ground at all";

  // Neither an empty list nor a null entry may create anything or crash.
  spawner->spawn_data = {};
  spawner->Spawn();
  spawner->spawn_data = {nullptr};
  spawner->Spawn();
  EXPECT_EQ(Rocks(), 1);
}

TEST_F(SpawnerTest, TheLimitCountsMatchingObjectsNearby) {
  spawner->SpawnIfNotMax();
  EXPECT_EQ(Rocks(), 1);
  EXPECT_TRUE(spawner->IsFull());
  spawner->SpawnIfNotMax();
  EXPECT_EQ(Rocks(), 1) << "one matching object within the radius";
  CSObject* rock = CSObject::GetAll().back();
  rock->GetComponent<Selectable>()->Remove(0);
  // The removed rock has to be out of the object list before the limit is asked again, hence the
  // frame in between.
  world->Step(0.01f);
  EXPECT_FALSE(spawner->IsFull());
  spawner->SpawnIfNotMax();
  EXPECT_EQ(Rocks(), 1);

  // A craft group is never what a created object was made from, so it never fills up.
  content.Write("assets/craft_groups/loot.json", R"({ "@type": "CraftGroupData", "id": "loot", "title": "Loot",
      "values": ["items/wood"] })");
  test_support::LoadAllRegistries();
  spawner->spawn_data = {CraftGroupData::Get("loot")};
  // Three wood stacks appear although spawn_max is 1: the count looks for objects made from the
  // group itself, while each one was made from the wood item.
  for (int i = 0; i < 3; ++i) spawner->SpawnIfNotMax();
  EXPECT_EQ(Item::GetAll().size(), 3u);
  EXPECT_EQ(spawner->CountObjectsInRange(), 0);
}

}  // namespace
}  // namespace Quarrow::Testing
