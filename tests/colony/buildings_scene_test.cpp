// The packaged building scene, run headless: a shelter placed on its slot at the origin, built
// over game time, upgraded into a house, saved and reloaded half-built, finished, and the
// workshop its shelter opens placed after it.
#include <gtest/gtest.h>

#include <memory>

#include "colony/buildings/BuildingManager.h"
#include "colony/buildings/BuildingSlotInteraction.h"
#include "colony/buildings/Construction.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "content_test_support.h"
#include "engine/core/World.h"
#include "colony_scene_test_support.h"
#include "save_test_support.h"

namespace Quarrow::Testing {
namespace {

using Marks = std::vector<bool>;

class TestBuildingsScene : public ColonySceneTest {
 protected:
  TestBuildingsScene() : ColonySceneTest("TestBuildings", 100, 1.0f) {}
  // One unbonused builder on the site for `hours` of game time (or until it is done), a frame a
  // second; the frames it took.
  int Work(Construction* site, float hours) {
    engine::Ref<Construction> ref(site);
    int frames = 0;
    const float until = site->GetProgress() + hours;
    while (ref && !site->IsCompleted() && site->GetProgress() < until && frames < 100000) {
      world->Step(1.0f);
      site->AddProgress(1.0f * TheGame::Get()->GetGameTimeSpeed());
      ++frames;
    }
    return frames;
  }
  static Marks Markers() {
    Marks out;
    for (const BuildingSlot& slot : BuildingManager::Get()->buildingSlots) out.push_back(bool(slot.instantiatedSlot));
    return out;
  }
  static Construction* Building(const std::string& id) {
    for (Construction* c : Construction::GetAll())
      if (c->data && c->data->id == id) return c;
    return nullptr;
  }
  static std::string Shown(const Construction& c) {
    for (engine::GameObject* child : c.gameObject().children())
      if (child->activeSelf()) return child->name();
    return "";
  }
  static int Stock(const std::string& item) { return SaveData::Get()->GetGlobalInventory()->GetQuantity(item); }
};

TEST_F(TestBuildingsScene, PlacesBuildsUpgradesAndReloadsABuilding) {
  Open();
  // The author's storage holds its slot; the shelter slot at the origin is free; the workshop
  // waits for a shelter.
  EXPECT_EQ(Markers(), (Marks{false, true, false}));
  EXPECT_EQ(world->FindObjectsOfType<BuildingSlotInteraction>().size(), 1u);
  ASSERT_TRUE(Building("storage"));
  EXPECT_TRUE(Building("storage")->IsCompleted());

  auto shelter_kind = ConstructionData::Get("shelter");
  Construction* shelter = BuildingManager::Get()->PlaceBuilding(shelter_kind);
  ASSERT_TRUE(shelter);
  EXPECT_EQ(shelter->transform().position(), glm::vec3(0.0f));
  EXPECT_EQ(Markers(), (Marks{false, false, false}));
  shelter->PayBuildCost();
  EXPECT_EQ(Stock("wood") + Stock("stone"), 60 + 20 - 8 - 4);
  // Three game hours at 0.04 an hour a second.
  const int frames = Work(shelter, 10);
  EXPECT_TRUE(shelter->IsCompleted());
  EXPECT_GE(frames, 75);
  EXPECT_LE(frames, 77);
  EXPECT_EQ(Shown(*shelter), "Built");
  EXPECT_EQ(Markers(), (Marks{false, false, true})) << "the shelter opens the workshop";

  // The upgrade: a house site on the shelter's place; while it goes up there is no shelter.
  Construction* house = shelter->Upgrade(ConstructionData::Get("house"));
  ASSERT_TRUE(house);
  world->Step(1.0f);
  EXPECT_EQ(Markers(), (Marks{false, false, false}));
  house->PayBuildCost();
  Work(house, 2.5f);
  EXPECT_FALSE(house->IsCompleted());
  const std::string house_uid = house->GetComponent<UniqueID>()->uid;
  const float progress = house->GetProgress();
  EXPECT_EQ(Shown(*house), "Stage1");

  SaveAndReload();
  house = Building("house");
  ASSERT_TRUE(house);
  EXPECT_EQ(house->GetComponent<UniqueID>()->uid, house_uid);
  EXPECT_EQ(house->transform().position(), glm::vec3(0.0f));
  EXPECT_FLOAT_EQ(house->GetProgress(), progress);
  EXPECT_TRUE(house->HasPaidCost());
  EXPECT_EQ(Shown(*house), "Stage1");
  EXPECT_EQ(Building("shelter"), nullptr);
  EXPECT_EQ(Markers(), (Marks{false, false, false}));

  // Finished, the house counts as a shelter and the workshop goes up beside it.
  Work(house, 10);
  EXPECT_TRUE(house->IsCompleted());
  EXPECT_EQ(Markers(), (Marks{false, false, true}));
  Construction* workshop = BuildingManager::Get()->PlaceBuilding(ConstructionData::Get("workshop"));
  ASSERT_TRUE(workshop);
  EXPECT_EQ(workshop->transform().position(), glm::vec3(9, 0, 0));

  SaveAndReload();
  EXPECT_EQ(Markers(), (Marks{false, false, false}));
  ASSERT_TRUE(Building("house") && Building("workshop") && Building("storage"));
  EXPECT_EQ(Shown(*Building("house")), "Built");
  std::shared_ptr<SaveConstructionData> record = SaveData::Get()->buildings.GetOr(house_uid, nullptr);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->upgraded_from, "shelter");
  EXPECT_TRUE(record->built && record->paid && record->spawned && record->isOccupied);
  EXPECT_EQ(SaveData::Get()->buildings.size(), 3u);
}

}  // namespace
}  // namespace Quarrow::Testing
