// What the buildings ask of the colony screen, with stand-in panels: a slot marker's click asks
// for its kind's build information, and a finished building with upgrades that is the only one
// selected asks for its upgrades.
#include <string>
#include <vector>

#include "buildings_test_support.h"
#include "colony/buildings/BuildingPanels.h"
#include "colony/buildings/BuildingSlotInteraction.h"

namespace Quarrow::Testing {
namespace {

class TestPanels : public engine::Component, public BuildingPanels {
 public:
  std::vector<std::string> calls;
  void ShowBuilding(const std::shared_ptr<ConstructionData>& type) override { calls.push_back("info " + type->id); }
  void ShowUpgrades(Construction& building) override { calls.push_back("upgrades " + building.data->id); }
  void HideUpgrades() override { calls.push_back("hide"); }
};

class BuildingPanelsTest : public BuildingTest {};

TEST_F(BuildingPanelsTest, MarkersAskForBuildInformationAndFinishedBuildingsForTheirUpgrades) {
  // Without a screen nothing is asked and nothing fails.
  engine::GameObject* marker = Manager().buildingSlots[0].instantiatedSlot.get();
  ASSERT_TRUE(marker);
  marker->GetComponent<BuildingSlotInteraction>()->OnPointerClick({});

  TestPanels* panels = world->CreateObject("Panels")->AddComponent<TestPanels>();
  marker->GetComponent<BuildingSlotInteraction>()->OnPointerClick({});
  EXPECT_EQ(panels->calls, (std::vector<std::string>{"info store"}));
  panels->calls.clear();

  // A site shows no upgrades; a finished hut alone in the selection does; a store has none.
  Construction* hut = Manager().PlaceBuilding(Kind("hut"));
  ASSERT_TRUE(hut);
  hut->GetSelectable()->Select();
  hut->GetSelectable()->Unselect();
  BuildToTheEnd(hut);
  hut->GetSelectable()->Select();
  hut->GetSelectable()->Unselect();
  Construction* store = PlaceAndBuild("store");
  store->GetSelectable()->Select();
  hut->GetSelectable()->Select();  // two selected
  EXPECT_EQ(panels->calls, (std::vector<std::string>{"hide", "upgrades hut", "hide"}));
}

}  // namespace
}  // namespace Quarrow::Testing
