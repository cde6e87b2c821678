// The packaged test scene of the world objects, run headless: the colony's stock, a shed, a
// quarry spawner and a camp region save, reload and carry on with the same contents.
#include <gtest/gtest.h>

#include <algorithm>

#include "colony/core/TheGame.h"
#include "colony/world/Inventory.h"
#include "colony/world/Item.h"
#include "colony/world/Region.h"
#include "colony/world/Selectable.h"
#include "colony/world/Spawnable.h"
#include "colony/world/Spawner.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Random.h"
#include "world_test_support.h"

namespace Quarrow::Testing {
namespace {

using Entries = std::vector<std::pair<std::string, int>>;

class TestColonyWorldScene : public SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    engine::Random::Seed(20261223);
  }
  void TearDown() override {
    world.reset();
    test_support::ClearRegistries();
    SaveFolderTest::TearDown();
  }
  void Open() {
    world.reset();
    world = std::make_unique<engine::World>();
    world->time().maximum_delta_time = 100;
    ASSERT_TRUE(world->LoadSceneNow("TestColonyWorld"));
  }
  void Seconds(int n) {
    for (int i = 0; i < n; ++i) world->Step(1.0f);
  }
  template <class T>
  T* Component(const std::string& object) {
    engine::GameObject* o = world->Find(object);
    return o ? o->GetComponent<T>() : nullptr;
  }
  static Entries Contents(const std::string& uid) {
    Entries out;
    for (const auto& [id, q] : SaveData::Get()->GetInventory(uid)->items) out.emplace_back(id, q);
    return out;
  }
  // The rocks lying about: unique id and place, in id order.
  static std::vector<std::pair<std::string, glm::vec3>> Rocks() {
    std::vector<std::pair<std::string, glm::vec3>> out;
    for (CSObject* o : CSObject::GetAll())
      if (o->GetData() && o->GetData() == std::static_pointer_cast<CSData>(SpawnData::Get("rock")))
        out.emplace_back(o->GetComponent<UniqueID>()->uid, o->transform().position());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
  }

  std::unique_ptr<engine::World> world;
};

TEST_F(TestColonyWorldScene, SavesReloadsAndCarriesOnWithTheSameContents) {
  Open();
  Seconds(1);
  Inventory* stock = Inventory::GetGlobal();
  Inventory* shed = Component<Inventory>("Shed");
  ASSERT_TRUE(stock && shed);
  EXPECT_EQ(Contents("_GLOBAL_"), (Entries{{"wood", 20}, {"stone", 10}}));
  EXPECT_EQ(Contents("TestWorldShed01"), (Entries{{"canned_food", 6}, {"wood", 8}}));

  // A minute and a half of play: the quarry puts rocks down, the colony spends and drops things.
  Seconds(90);
  EXPECT_EQ(Rocks().size(), 3u) << "an attempt every 25 s";
  stock->AddItem(ItemData::Get("wood").get(), -5);
  shed->DropItem(ItemData::Get("wood"), {2, 0, 2}, 2);
  shed->Transfer(stock);
  ASSERT_EQ(Item::GetAll().size(), 1u);
  Item* dropped = Item::GetAll().front();
  dropped->SetQuantity(1);  // a character took one
  const std::string dropped_uid = dropped->UID();
  const Entries stock_before = Contents("_GLOBAL_");
  const Entries shed_before = Contents("TestWorldShed01");
  EXPECT_EQ(stock_before, (Entries{{"wood", 21}, {"stone", 10}, {"canned_food", 6}}));
  EXPECT_TRUE(shed_before.empty());
  const auto rocks_before = Rocks();
  const float timer_before = Component<Spawner>("Quarry")->spawn_timer;
  const float hour_before = SaveData::Get()->day_time;
  ASSERT_TRUE(TheGame::Get()->Save());

  // A restart: nothing in memory, the scene read again, the world state from the file.
  SaveData::Unload();
  Open();
  world->Step(0.001f);
  EXPECT_EQ(Contents("_GLOBAL_"), stock_before) << "the stock is not seeded again";
  EXPECT_EQ(Contents("TestWorldShed01"), shed_before);
  const auto rocks_after = Rocks();
  ASSERT_EQ(rocks_after.size(), rocks_before.size());
  for (size_t i = 0; i < rocks_after.size(); ++i) {
    EXPECT_EQ(rocks_after[i].first, rocks_before[i].first);
    EXPECT_NEAR(glm::distance(rocks_after[i].second, rocks_before[i].second), 0.0f, 1e-4f);
  }
  ASSERT_EQ(Item::GetAll().size(), 1u);
  EXPECT_EQ(Item::GetAll().front()->UID(), dropped_uid);
  EXPECT_EQ(Item::GetAll().front()->quantity, 1);
  EXPECT_EQ(Item::GetAll().front()->data, ItemData::Get("wood"));
  Spawner* quarry = Component<Spawner>("Quarry");
  EXPECT_NEAR(quarry->spawn_timer, timer_before, 1e-3f);
  EXPECT_NEAR(SaveData::Get()->day_time, hour_before, 1e-3f);
  Region* camp = Region::Get("camp");
  ASSERT_TRUE(camp);
  EXPECT_EQ(camp->nb_in_region, 0);

  // And it carries on: the clock and the quarry's timer run from where they were, the quarry
  // fills up to its limit of four, and the camp counts who walks in.
  engine::GameObject* walker = world->CreateObject("Walker");
  walker->SetActive(false);
  walker->transform().SetPosition({0, 1, 20});
  walker->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
  walker->AddComponent<Character>();
  walker->SetActive(true);
  Seconds(2);
  walker->transform().SetPosition({0, 1, -10});
  Seconds(60);
  EXPECT_EQ(camp->nb_in_region, 1);
  EXPECT_NEAR(SaveData::Get()->day_time, hour_before + 0.04f * 62.0f, 0.01f);
  EXPECT_EQ(Rocks().size(), 4u) << "one more, then the quarry's limit";
  EXPECT_FLOAT_EQ(SaveData::Get()->GetCustomFloat("TestWorldQuarry01_timer"), quarry->spawn_timer);
}

// A shed that goes for good leaves what it held: the wood lies where it stood, the canned food
// (which has nothing to lie there as) is in the colony's stock; a save and a restart show the
// same, and no unit is in two places.
TEST_F(TestColonyWorldScene, WhatARemovedShedHeldStaysInTheWorldAcrossARestart) {
  Open();
  Seconds(1);
  Selectable* shed = Component<Selectable>("Shed");
  ASSERT_TRUE(shed);
  ASSERT_EQ(Contents("TestWorldShed01"), (Entries{{"canned_food", 6}, {"wood", 8}}));
  shed->Remove(0);
  world->Step(0.1f);
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(Contents("TestWorldShed01").empty());
    EXPECT_EQ(Contents("_GLOBAL_"), (Entries{{"wood", 20}, {"stone", 10}, {"canned_food", 6}}));
    ASSERT_EQ(Item::GetAll().size(), 1u);
    const Item* pile = Item::GetAll().front();
    EXPECT_EQ(pile->data, ItemData::Get("wood"));
    EXPECT_EQ(pile->quantity, 8);
    EXPECT_NEAR(glm::distance(pile->transform().position(), glm::vec3(-6, 0, 6)), 0.0f, 1e-3f) << "on the ground";
  };
  check("at once");
  ASSERT_EQ(Item::GetAll().size(), 1u);
  const std::string pile_uid = Item::GetAll().front()->UID();
  ASSERT_TRUE(TheGame::Get()->Save());
  SaveData::Unload();
  Open();
  Seconds(1);
  check("after a restart");
  ASSERT_EQ(Item::GetAll().size(), 1u);
  EXPECT_EQ(Item::GetAll().front()->UID(), pile_uid);
  EXPECT_FALSE(world->Find("Shed") && world->Find("Shed")->activeInHierarchy());
}

}  // namespace
}  // namespace Quarrow::Testing
