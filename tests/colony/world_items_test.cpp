// World items and spawnables: creation, records, re-creation after a reload, stacks that are
// partly taken; spawners: the game-time timer, its pause and persistence, the floor they spawn on
// and their limit.
#include <gtest/gtest.h>

#include "colony/content/CraftGroupData.h"
#include "colony/core/TheGame.h"
#include "colony/world/Item.h"
#include "colony/world/Selectable.h"
#include "colony/world/Spawnable.h"
#include "colony/world/Spawner.h"
#include "engine/core/Log.h"
#include "world_test_support.h"

namespace Quarrow::Testing {
namespace {

class ItemTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    content.Write("scenes/WorldItems.json", R"({ "objects": [)" + ColonyControllers() + R"(,
        { "name": "Placed stack", "position": [9, 0, 9], "template": "WoodPile",
          "components": [ { "@type": "UniqueID", "uid": "placed_1" }, { "@type": "Item", "quantity": 12 } ] } ] })");
    content.Write("scenes/Elsewhere.json", R"({ "objects": [)" + ColonyControllers() + "] }");
    SaveData::Unload();
  }
  // Opens `scene` with the world state in memory and runs its start.
  void Open(const std::string& scene = "WorldItems") {
    NewWorld();
    ASSERT_TRUE(world->LoadSceneNow(scene));
    world->Step(0.1f);
  }
  // Saves, forgets the world state and opens the scene again from the file.
  void SaveAndReload(const std::string& scene = "WorldItems") {
    ASSERT_TRUE(TheGame::Get()->Save());
    SaveData::Unload();
    Open(scene);
  }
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
  const std::string uid = made->UID();
  EXPECT_GE(uid.size(), 11u);
  EXPECT_EQ(made->data, ItemData::Get("wood"));
  const SaveItemData& record = *SaveData::Get()->items.Find(uid)->get();
  EXPECT_EQ(record, (SaveItemData{"wood", "WorldItems", {2, 0, 3}, 7, true}));
  EXPECT_EQ(made->GetSelectable()->UID(), uid);
  EXPECT_EQ(Interactable::Get(uid), made->GetInteractable());

  SaveAndReload();
  Item* back = Find(uid);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->quantity, 7);
  EXPECT_EQ(back->data, ItemData::Get("wood"));
  EXPECT_EQ(back->transform().position(), glm::vec3(2, 0, 3));
  EXPECT_EQ(back->gameObject().parent(), world->Find("SaveFileSpawns"));
  EXPECT_EQ(Item::GetAll().size(), 2u) << "and the placed stack";
}

TEST_F(ItemTest, APartlyTakenStackIsNotDuplicatedByAReload) {
  Open();
  Item* made = Item::Create(ItemData::Get("wood"), {0, 0, 0}, 10);
  const std::string uid = made->UID();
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
  EXPECT_FALSE(SaveData::Get()->items.Find("placed_1")->get()->spawned);
}

TEST_F(ItemTest, AKilledStackIsGoneForGood) {
  Open();
  Item* made = Item::Create(ItemData::Get("wood"), {0, 0, 0}, 2);
  const std::string uid = made->UID();
  made->Kill();
  EXPECT_EQ(Find(uid), nullptr) << "out of the list at once";
  EXPECT_FALSE(SaveData::Get()->HasItem(uid));
  Find("placed_1")->Kill();
  world->Step(0.1f);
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
  SaveAndReload();
  EXPECT_EQ(Find("far_away"), nullptr);
  EXPECT_EQ(Find("lost"), nullptr);
  EXPECT_EQ(Find("not_spawned"), nullptr);
  EXPECT_TRUE(SaveData::Get()->HasItem("lost")) << "the record stays";
  Open("Elsewhere");
  ASSERT_TRUE(Find("far_away"));
  EXPECT_EQ(Find("far_away")->quantity, 3);
}

TEST_F(ItemTest, NearestItemIsStrictlyInRangeAndTheFirstWinsATie) {
  Open();
  Item* a = Item::Create(ItemData::Get("wood"), {1, 0, 0}, 1);
  Item* b = Item::Create(ItemData::Get("stone"), {-1, 0, 0}, 1);
  EXPECT_EQ(Item::GetNearest({0, 0, 0}, 5), a);
  EXPECT_EQ(Item::GetNearest({-0.5f, 0, 0}, 5), b);
  EXPECT_EQ(Item::GetNearest({0, 0, 0}, 1), nullptr);
  EXPECT_EQ(Item::Create(nullptr, {0, 0, 0}, 1), nullptr);
  engine::LogCapture log;
  EXPECT_EQ(Item::Create(ItemData::Get("feather"), {0, 0, 0}, 1), nullptr) << "no template";
  EXPECT_TRUE(log.Contains("no template"));
}

TEST_F(ItemTest, SpawnablesAreRecordedAndComeBackTurnedAsTheyWere) {
  Open();
  engine::GameObject* rock = Spawnable::Create(SpawnData::Get("rock"), {4, 0, 1});
  ASSERT_TRUE(rock);
  EXPECT_NEAR(rock->transform().eulerAngles().y, 90.0f, 1e-3f) << "the template's own rotation";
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
  EXPECT_NEAR(std::abs(glm::dot(turned_back->transform().rotation(), glm::quat(glm::vec3(0, 0.5f, 0)))), 1.0f, 1e-5f);

  // Removed for good, it is not re-created again.
  back->GetComponent<Selectable>()->Remove(0);
  world->Step(0.1f);
  SaveAndReload();
  EXPECT_EQ(UniqueID::GetByID(uid), nullptr);
  EXPECT_TRUE(UniqueID::GetByID(turned_uid));
}

class SpawnerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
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
  int Rocks() const { return CSObject::CountObjectsInRadius(SpawnData::Get("rock").get(), glm::vec3(0.0f), 1000); }
  void Seconds(int n) {
    for (int i = 0; i < n; ++i) world->Step(1.0f);
  }

  Spawner* spawner = nullptr;
};

TEST_F(SpawnerTest, AnAttemptComesEveryIntervalOfGameTimeAndTheTimerStopsInAPause) {
  EXPECT_EQ(spawner->GetTimerUID(), "spawner_1_timer");
  Seconds(10);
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
  world->Step(0.0f);
  EXPECT_FLOAT_EQ(again->spawn_timer, timer);
}

TEST_F(SpawnerTest, ObjectsAppearOnlyOnTheValidFloor) {
  spawner->Spawn();
  EXPECT_EQ(Rocks(), 1);
  engine::GameObject* made = CSObject::GetAll().back()->gameObject().root();
  EXPECT_NEAR(made->transform().position().y, 0.0f, 1e-4f) << "on the ground";

  spawner->valid_floor_layer = engine::MaskOf(3);
  spawner->Spawn();
  EXPECT_EQ(Rocks(), 1) << "not a valid floor";

  spawner->valid_floor_layer = engine::MaskOf(engine::kFloorLayer);
  spawner->transform().SetPosition({20, 0, 20});
  Box("Boulder", {20, 0.5f, 20}, {2, 1, 2});  // an obstacle on the ground
  spawner->Spawn();
  EXPECT_EQ(Rocks(), 1) << "an obstacle stands there";

  spawner->transform().SetPosition({-20, 0, -20});
  Box("Zone", {-20, 1, -20}, {4, 2, 4}, engine::kDefaultLayer, true);
  spawner->Spawn();
  EXPECT_EQ(Rocks(), 1) << "trigger volumes count as surfaces";

  spawner->transform().SetPosition({200, 0, 0});
  spawner->Spawn();
  EXPECT_EQ(Rocks(), 1) << "no ground at all";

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
  world->Step(0.01f);
  EXPECT_FALSE(spawner->IsFull());
  spawner->SpawnIfNotMax();
  EXPECT_EQ(Rocks(), 1);

  // A craft group is never what a created object was made from, so it never fills up.
  content.Write("assets/craft_groups/loot.json", R"({ "@type": "CraftGroupData", "id": "loot", "title": "Loot",
      "values": ["items/wood"] })");
  test_support::LoadAllRegistries();
  spawner->spawn_data = {CraftGroupData::Get("loot")};
  for (int i = 0; i < 3; ++i) spawner->SpawnIfNotMax();
  EXPECT_EQ(Item::GetAll().size(), 3u);
  EXPECT_EQ(spawner->CountObjectsInRange(), 0);
}

}  // namespace
}  // namespace Quarrow::Testing
