// Storage, houses and headquarters: the nearest searches and the maximum population.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings_production_test_support.h"
#include "colony/buildings/Headquarter.h"

namespace Quarrow::Testing {

// The storages stand on plain sites with no Construction, so they count as finished. MakeStorage
// runs no frame, unlike MakeFactory; a test steps the world itself before it uses the inventory.
class StorageTest : public ProductionTest {
 protected:
  // A storage at `pos` with an inventory of its own (`cargo_max` cargo) or the global one.
  Storage* MakeStorage(const glm::vec3& pos, bool global, int cargo_max = 10) {
    engine::GameObject* object = Site("Storage", pos);
    Inventory* inventory = object->AddComponent<Inventory>();
    inventory->global = global;
    inventory->cargo_max = cargo_max;
    return object->AddComponent<Storage>();
  }
};

TEST_F(StorageTest, TheNearestActiveStorageSkipsFullAndUnfinishedOnes) {
  // The scene's own global stock object is not a storage, so the lists start empty.
  Storage* near_full = MakeStorage({1, 0, 0}, false, 2);
  Storage* farther = MakeStorage({5, 0, 0}, false);
  Storage* tie = MakeStorage({-5, 0, 0}, false);
  Storage* global = MakeStorage({8, 0, 0}, true);
  world->Step(0.01f);
  // Two wood at cargo size 1 fill the limit of 2, so this storage is full from here on.
  near_full->GetInventory()->AddItem(ItemData::Get("wood").get(), 2);

  struct Case {
    const char* name;
    glm::vec3 pos;
    float range;
    Storage* active;
    Storage* any;
    Storage* global;
  };
  // From the origin the storages lie 1, 5, 5 and 8 away. With range 100 the full one drops out of
  // the active search and farther, made before tie, wins at 5. With range 5 those two no longer
  // count, since 5 is not below 5. From x = 9 only the global one, 1 away, is within 2.
  const std::vector<Case> cases = {
      {"a full storage is skipped, the earlier wins a tie", {0, 0, 0}, 100, farther, near_full, global},
      {"range is strict", {0, 0, 0}, 5, nullptr, near_full, nullptr},
      {"the global stock is never full", {9, 0, 0}, 2, global, global, global},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Storage::GetNearestActive(c.pos, c.range), c.active);
    EXPECT_EQ(Storage::GetNearest(c.pos, c.range), c.any);
    EXPECT_EQ(Storage::GetNearestGlobal(c.pos, c.range), c.global);
  }
  EXPECT_TRUE(near_full->IsMax());
  EXPECT_FALSE(global->IsMax());
  EXPECT_EQ(Storage::GetAll(), (std::vector<Storage*>{near_full, farther, tie, global}));

  // The only storage full: none at all.
  world->DestroyImmediate(&farther->gameObject());
  // No frame runs between these removals and the next search, so a destroyed storage has to leave
  // the list at once.
  world->DestroyImmediate(&tie->gameObject());
  world->DestroyImmediate(&global->gameObject());
  EXPECT_EQ(Storage::GetNearestActive({0, 0, 0}, 100), nullptr);

  // Carrying into a storage moves into its inventory.
  Storage* shed = MakeStorage({3, 0, 0}, false);
  world->Step(0.01f);
  Inventory* bag = near_full->GetInventory();
  // The shed has room for 10, so both wood move and the bag ends empty.
  bag->Transfer(*shed);
  EXPECT_EQ(shed->GetInventory()->CountItem(ItemData::Get("wood").get()), 2);
  EXPECT_TRUE(bag->IsEmpty());
}

TEST_F(StorageTest, AStorageUnderConstructionIsSkippedUntilItIsFinished) {
  Construction* site = Manager().PlaceBuilding(Kind("store"));
  ASSERT_TRUE(site);
  // The Store template carries no Storage, so the test adds one to the unfinished site.
  Storage* storage = site->gameObject().AddComponent<Storage>();
  EXPECT_FALSE(storage->IsActive());
  EXPECT_EQ(Storage::GetNearestActive({10, 0, 0}, 100), nullptr);
  EXPECT_EQ(Storage::GetNearest({10, 0, 0}, 100), storage);
  BuildToTheEnd(site);
  EXPECT_EQ(Storage::GetNearestActive({10, 0, 0}, 100), storage);
}

TEST_F(StorageTest, AHouseCountsFromTheFrameItsConstructionCompletes) {
  Construction* site = Manager().PlaceBuilding(Kind("hut"));
  ASSERT_TRUE(site);
  // The hut's House sits beside a Construction and counts only once that is complete; the one from
  // AddHouse has none and counts at once.
  House* home = site->gameObject().AddComponent<House>();
  home->population = 3;
  AddHouse(2);
  EXPECT_EQ(House::CountMaxPopulation(), 2) << "the hut is a site";
  EXPECT_FALSE(home->IsCompleted());
  BuildToTheEnd(site);
  // BuildToTheEnd finishes with AddProgress, after its last step, so no frame passes before this
  // count of 2 + 3.
  EXPECT_EQ(House::CountMaxPopulation(), 5);
  EXPECT_EQ(House::GetAll().size(), 2u);
}

TEST_F(StorageTest, HeadquartersAreFoundByDistanceAndTheMainOneWithin9999) {
  Headquarter* far = world->CreateObject("Far")->AddComponent<Headquarter>();
  // At 10000 from the origin it is past the limit, so GetMain finds nothing although a headquarter
  // exists.
  far->transform().SetPosition({10000, 0, 0});
  EXPECT_EQ(Headquarter::GetMain(), nullptr);
  Headquarter* a = world->CreateObject("A")->AddComponent<Headquarter>();
  a->transform().SetPosition({0, 0, 20});
  Headquarter* b = world->CreateObject("B")->AddComponent<Headquarter>();
  b->transform().SetPosition({0, 0, -20});
  EXPECT_EQ(Headquarter::GetMain(), a) << "the earlier wins a tie";
  EXPECT_EQ(Headquarter::GetNearest({0, 0, -15}, 100), b);
  // The nearest, b, is exactly 5 away, and the range is strict here too.
  EXPECT_EQ(Headquarter::GetNearest({0, 0, -15}, 5), nullptr);
  EXPECT_EQ(Headquarter::GetAll().size(), 3u);
}

}  // namespace Quarrow::Testing
