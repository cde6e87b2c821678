// The colony scene as a new game finds it: the stock, the buildings and their slots, the
// surroundings, a walkable ground; and the order of play its content sets.
#include <gtest/gtest.h>

#include <set>

#include "colony/buildings/BuildingManager.h"
#include "colony/buildings/Construction.h"
#include "colony/buildings/Gatherable.h"
#include "colony/buildings/Headquarter.h"
#include "colony/buildings/Storage.h"
#include "colony/core/TheAudio.h"
#include "colony/progression/TechData.h"
#include "colony/progression/TechManager.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Region.h"
#include "colony/world/Selectable.h"
#include "colony/world/Spawner.h"
#include "engine/navigation/Navigation.h"
#include "newbunker_test_support.h"

namespace Quarrow::Testing {
namespace {

class NewBunkerScene : public NewBunkerTest {
 protected:
  // A slot counts as open while it holds an instantiated object. The result is a set of building
  // type ids, so two open slots of one type show up once.
  static std::set<std::string> OpenSlots() {
    std::set<std::string> out;
    for (const BuildingSlot& slot : BuildingManager::Get()->buildingSlots)
      if (slot.instantiatedSlot) out.insert(slot.buildingType->id);
    return out;
  }
  // Gatherables that belong to a construction add 0, so a building's output is not mistaken for
  // part of the surroundings. One without an item adds 0 as well.
  static int Resources(const std::string& item) {
    int n = 0;
    for (Gatherable* g : Gatherable::GetAll())
      n += g->construction ? 0 : g->GetItem() && g->GetItem()->id == item;
    return n;
  }
};

TEST_F(NewBunkerScene, ANewGameHasItsHeadquartersStockAndSurroundings) {
  Open();
  ASSERT_NE(Headquarter::GetMain(), nullptr);
  Construction* hq = Headquarter::GetMain()->GetComponent<Construction>();
  ASSERT_TRUE(hq && hq->IsCompleted());
  Storage* store = Storage::GetNearestActive(glm::vec3(0), 10);
  // The store must share the global inventory, because that is the one Stock() reads below.
  ASSERT_TRUE(store && store->GetInventory() && store->GetInventory()->global);
  EXPECT_EQ(Stock("wood"), 60);
  EXPECT_EQ(Stock("food"), 40);
  EXPECT_EQ(Stock("water"), 40);
  EXPECT_GT(Stock("axe"), 0);

  EXPECT_GE(Resources("wood"), 20);
  EXPECT_GE(Resources("rock"), 10);
  EXPECT_GE(Resources("food"), 10);
  EXPECT_EQ(Resources("water"), 1) << "the spring";
  EXPECT_FALSE(world->FindObjectsOfType<Spawner>().empty());
  EXPECT_NE(Region::Get("bunker_yard"), nullptr);
  EXPECT_NE(TechManager::Get(), nullptr);
  EXPECT_NE(world->FindObjectOfType<TheAudio>(), nullptr) << "made from AssetData";

  // Ground a colonist can walk from the headquarters' door to the far trees, around them.
  engine::NavPath path;
  // The gatherable farthest from the origin, of whatever kind. The search begins at length 0, so
  // the first one standing off the origin already replaces the start value.
  const glm::vec3 far_tree = [] {
    glm::vec3 best(0);
    for (Gatherable* g : Gatherable::GetAll())
      if (glm::length(g->transform().position()) > glm::length(best)) best = g->transform().position();
    return best;
  }();
  // The goal lies 2 units beside the far object, since its own position is off the mesh, as the
  // next check shows. Only a complete path passes, not a partial one.
  EXPECT_EQ(
      engine::Navigation::CalculatePath({0, 0, 4}, far_tree + glm::vec3(2, 0, 0), engine::kAllNavAreas, path),
      engine::NavPathStatus::Complete);
  engine::NavHit hit;
  // The small 0.2 reach keeps the sample from finding the walkable ground around the object.
  EXPECT_FALSE(
      engine::Navigation::SamplePosition(far_tree + glm::vec3(0, 0.5f, 0), 0.2f, engine::kAllNavAreas, hit))
      << "trees are cut out of the mesh";
}

TEST_F(NewBunkerScene, SlotsOpenInTheOrderOfPlay) {
  Open();
  BuildingManager::Get()->UpdateSlotAvailability();
  // What a new colony may build at once; the rest waits for buildings and technologies.
  EXPECT_EQ(OpenSlots(), (std::set<std::string>{"storage", "shelter", "well"}));

  // Places, pays for and finishes a building at once, then steps one frame. The slots are read
  // after that step with no explicit refresh, so the new building has to open them by itself. A
  // failed placement is reported and returns early instead of dereferencing null.
  auto build = [&](const std::string& id) {
    Construction* site = BuildingManager::Get()->PlaceBuilding(ConstructionData::Get(id));
    EXPECT_TRUE(site) << id;
    if (!site) return;
    site->PayBuildCost();
    site->FinishProgress();
    world->Step(1.0f / 60);
  };
  build("storage");
  EXPECT_TRUE(OpenSlots().count("quarry"));
  build("shelter");
  EXPECT_TRUE(OpenSlots().count("workshop"));
  EXPECT_FALSE(OpenSlots().count("kitchen")) << "needs cooking";
  EXPECT_FALSE(OpenSlots().count("watchtower")) << "needs fortification";
  // Completing the technology directly skips its cost and research time. No frame runs afterwards,
  // so the slots are refreshed by hand before they are read.
  TechManager::Get()->CompleteTech(TechData::Get("cooking").get());
  BuildingManager::Get()->UpdateSlotAvailability();
  EXPECT_TRUE(OpenSlots().count("kitchen"));

  // Every kind of the pack has a slot, and every kind but the headquarters is reachable in play.
  std::set<std::string> slotted;
  // Takes in the type of each configured slot, open or not, unlike OpenSlots().
  for (const BuildingSlot& slot : BuildingManager::Get()->buildingSlots) slotted.insert(slot.buildingType->id);
  for (const auto& kind : ConstructionData::GetAll()) {
    // A kind that another building upgrades into needs no slot of its own.
    bool upgrade = false;
    for (const auto& other : ConstructionData::GetAll())
      for (const auto& u : other->upgrades) upgrade |= u == kind;
    if (kind->id == "headquarters") continue;
    EXPECT_TRUE(slotted.count(kind->id) || upgrade) << kind->id;
  }
}

}  // namespace
}  // namespace Quarrow::Testing
