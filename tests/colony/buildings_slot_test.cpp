// Building slots through the whole life of a building: a place is taken while a building or its
// site stands there, whatever kind the building has become, across saves and reloads, and it is
// free again however the building goes.
#include <functional>

#include "buildings_test_support.h"
#include "colony/core/UniqueID.h"
#include "engine/core/Log.h"

namespace Quarrow::Testing {
namespace {

using Marks = std::vector<bool>;
const glm::vec3 kOrigin(0.0f);
const glm::vec3 kSecondHut(0, 0, 10);

class BuildingSlotTest : public BuildingTest {
 protected:
  // A new colony in place of the old one.
  void Fresh() {
    SaveData::Unload();
    SaveData::NewGame("buildings");
    Open();
  }
  static std::string Uid(const Construction* c) { return c->GetComponent<UniqueID>()->uid; }
};

TEST_F(BuildingSlotTest, APlaceStaysTakenThroughPlacingUpgradingAndReloading) {
  // Free slots show markers; the forge waits for a store.
  EXPECT_EQ(Markers(), (Marks{true, true, true, false, true, true}));

  // The first hut slot is at the origin: it is a place like any other.
  Construction* hut = Manager().PlaceBuilding(Kind("hut"));
  ASSERT_TRUE(hut);
  EXPECT_EQ(hut->transform().position(), kOrigin);
  EXPECT_TRUE(hut->SData()->isOccupied);
  EXPECT_EQ(Markers(), (Marks{true, false, true, false, true, true}));
  BuildToTheEnd(hut);

  // Upgraded: a site of another kind on the hut's slot, which stays taken.
  Construction* hall = hut->Upgrade(Kind("hall"));
  ASSERT_TRUE(hall);
  EXPECT_EQ(hall->transform().position(), kOrigin);
  EXPECT_EQ(hall->SData()->upgraded_from, "hut");
  EXPECT_FALSE(hall->SData()->paid);
  EXPECT_TRUE(Manager().IsSlotOccupied(Kind("hut").get(), kOrigin));
  EXPECT_TRUE(Manager().IsSlotOccupied(Kind("hall").get(), kOrigin));
  world->Step(0.1f);
  EXPECT_EQ(Markers(), (Marks{true, false, true, false, true, true}));

  // Reloaded: the hall comes back from its record and holds the hut's slot again, so the next
  // hut goes to the second slot and a third finds none.
  SaveAndReload();
  hall = Building("hall");
  ASSERT_TRUE(hall);
  EXPECT_EQ(hall->transform().position(), kOrigin);
  EXPECT_EQ(Markers(), (Marks{true, false, true, false, true, true}));
  Construction* second = Manager().PlaceBuilding(Kind("hut"));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->transform().position(), kSecondHut);
  {
    engine::LogCapture log;
    EXPECT_EQ(Manager().PlaceBuilding(Kind("hut")), nullptr);
    EXPECT_TRUE(log.Contains("No available position for this building type."));
    EXPECT_FALSE(Manager().GetNextAvailablePosition(Kind("hut").get()));
  }
  EXPECT_EQ(Markers(), (Marks{true, false, false, false, true, true}));

  // The upgraded, reloaded hall killed: its place is the hut's again, now and after a reload.
  hall->Kill();
  EXPECT_EQ(Markers(), (Marks{true, true, false, false, true, true}));
  SaveAndReload();
  EXPECT_EQ(Markers(), (Marks{true, true, false, false, true, true}));
  EXPECT_EQ(Building("hall"), nullptr);
  ASSERT_TRUE(Building("hut"));
  EXPECT_EQ(Building("hut")->transform().position(), kSecondHut);
}

TEST_F(BuildingSlotTest, HoweverABuildingGoesItsPlaceIsFreeAgain) {
  struct Way {
    const char* name;
    std::function<void(Construction&)> end;
  };
  const std::vector<Way> ways = {
      {"killed", [](Construction& c) { c.Kill(); }},
      {"cancelled", [](Construction& c) { c.CancelConstruct(); }},
      {"dead", [](Construction& c) { c.GetComponent<Destructible>()->TakeDamage(1000); }},
      {"removed", [](Construction& c) { c.GetSelectable()->Remove(0); }},
  };
  enum class Before { Placed, Upgraded, UpgradedAndReloaded };
  for (const Way& way : ways) {
    for (Before before : {Before::Placed, Before::Upgraded, Before::UpgradedAndReloaded}) {
      SCOPED_TRACE(std::string(way.name) + " after " +
                   (before == Before::Placed ? "placing" : before == Before::Upgraded ? "an upgrade" : "a reload"));
      Fresh();
      Construction* building = Manager().PlaceBuilding(Kind("hut"));
      ASSERT_TRUE(building);
      if (before != Before::Placed) {
        BuildToTheEnd(building);
        building = building->Upgrade(Kind("hall"));
        ASSERT_TRUE(building);
      }
      if (before == Before::UpgradedAndReloaded) {
        SaveAndReload();
        building = Building("hall");
        ASSERT_TRUE(building);
      }
      const std::string uid = Uid(building);
      ASSERT_EQ(Markers()[1], false);

      way.end(*building);
      if (std::string(way.name) == "cancelled" && before != Before::Placed) {
        // A cancelled upgrade brings the hut back on its place, which stays taken.
        EXPECT_TRUE(Manager().IsSlotOccupied(Kind("hut").get(), kOrigin));
        EXPECT_EQ(Markers()[1], false);
        EXPECT_FALSE(SaveData::Get()->HasBuilding(uid));
        EXPECT_EQ(Construction::CountConstructions(Kind("hut").get()), 1);
        continue;
      }
      EXPECT_FALSE(Manager().IsSlotOccupied(Kind("hut").get(), kOrigin));
      EXPECT_EQ(Markers()[1], true) << "the marker is back at once";
      EXPECT_FALSE(SaveData::Get()->HasBuilding(uid));
      EXPECT_EQ(Construction::CountConstructions(Kind("hut").get()), 0);
      world->Step(0.1f);
      EXPECT_EQ(Construction::GetAll().size(), 0u);

      SaveAndReload();
      EXPECT_EQ(Markers()[1], true) << "and after a reload";
      EXPECT_TRUE(Construction::GetAll().empty());
      Construction* again = Manager().PlaceBuilding(Kind("hut"));
      ASSERT_TRUE(again);
      EXPECT_EQ(again->transform().position(), kOrigin);
    }
  }
}

TEST_F(BuildingSlotTest, ABuildingPlacedByTheSceneAuthorHoldsTheSlotItStandsOn) {
  content.Write("scenes/BuildPlaced.json", R"({ "scene": "BuildPlaced", "objects": [
      { "name": "TheGame", "components": [ { "@type": "TheGame" } ] },
      { "name": "TheData", "components": [
          { "@type": "TheData", "data": "colony/GameData", "assets": "colony/AssetData" } ] },
      { "name": "Buildings", "components": [ { "@type": "BuildingManager", "buildingSlots": [
          { "buildingType": "buildings/store", "position": [10, 0, 0], "slotPosition": [10, 0, 0],
            "slotTemplate": "SlotMarker" },
          { "buildingType": "buildings/forge", "position": [-10, 0, 0], "slotPosition": [-10, 0, 0],
            "slotTemplate": "SlotMarker" } ] } ] },
      { "template": "Store", "name": "Old store", "position": [10, 0, 0],
        "components": [ { "@type": "UniqueID", "uid": "PlacedStore01" } ] } ] })");
  world.reset();
  world = std::make_unique<engine::World>();
  ASSERT_TRUE(world->LoadSceneNow("BuildPlaced"));
  world->Step(0.1f);
  // Finished and paid, on its slot, and it lets the forge be built.
  std::shared_ptr<SaveConstructionData> record = SaveData::Get()->buildings.GetOr("PlacedStore01", nullptr);
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->built && record->paid && record->isOccupied);
  EXPECT_FALSE(record->spawned);
  EXPECT_EQ(record->id, "store");
  EXPECT_EQ(Markers(), (Marks{false, true}));

  // Killed, it stays gone after a reload, and so does its hold on the slot.
  Building("store")->Kill();
  EXPECT_EQ(Markers(), (Marks{true, false}));
  ASSERT_TRUE(TheGame::Get()->Save());
  SaveData::Unload();
  world.reset();
  world = std::make_unique<engine::World>();
  ASSERT_TRUE(world->LoadSceneNow("BuildPlaced"));
  world->Step(0.1f);
  world->Step(0.1f);
  EXPECT_EQ(world->Find("Old store"), nullptr);
  EXPECT_FALSE(SaveData::Get()->HasBuilding("PlacedStore01"));
  EXPECT_EQ(Markers(), (Marks{true, false}));
}

}  // namespace
}  // namespace Quarrow::Testing
