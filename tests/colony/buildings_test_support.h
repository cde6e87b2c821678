#pragma once
// Shared pieces of the building tests: a private content folder with building kinds, their
// templates (each one damageable) and a colony scene holding a stock and a slot manager; and
// helpers to build, save and reload.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "colony/buildings/BuildingManager.h"
#include "colony/buildings/Construction.h"
#include "colony/core/TheGame.h"
#include "colony/world/Inventory.h"
#include "colony/combat/Destructible.h"
#include "colony/world/Selectable.h"
#include "content_test_support.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "colony_scene_test_support.h"
#include "save_test_support.h"
#include "support/temp_content.h"

namespace Quarrow::Testing {

// Kinds (game hours of work in brackets):
//   store  wood 5, no stage models (2)
//   hut    wood 4 and 2 of the metal group, three stage models, an inventory of its own, a
//          grey material, upgrades into the hall (6)
//   hall   wood 6, counts as a hut (1)
//   forge  needs a store (1)
//   tower  at most one (1)
//   shed   needs a hut (no slot)
// Slots of scene "BuildTest", in this order: store at (10,0,0); hut at the origin; hut at
// (0,0,10); forge at (-10,0,0); towers at (0,0,-10) and (0,0,-20).
inline void WriteBuildingContent(testing_support::TempContent& c) {
  auto asset = [&](const std::string& path, const std::string& json) { c.Write("assets/" + path + ".json", json); };
  asset("colony/GameData", R"({ "@type": "GameData", "game_speed": 144 })");
  asset("colony/AssetData", R"({ "@type": "AssetData" })");
  asset("groups/metal", R"({ "@type": "GroupData", "id": "metal", "title": "Metal" })");
  asset("items/wood", R"({ "@type": "ItemData", "id": "wood", "title": "Wood", "cargo_size": 1 })");
  asset("items/scrap", R"({ "@type": "ItemData", "id": "scrap", "title": "Scrap", "priority": 1, "groups": ["groups/metal"] })");
  asset("items/tool", R"({ "@type": "ItemData", "id": "tool", "title": "Tool" })");
  asset("buildings/store", R"({ "@type": "ConstructionData", "id": "store", "title": "Store", "template": "Store",
      "craft_items": [ { "item": "items/wood", "quantity": 5 } ], "craft_duration": 2 })");
  asset("buildings/hut", R"({ "@type": "ConstructionData", "id": "hut", "title": "Hut", "template": "Hut",
      "craft_items": [ { "item": "items/wood", "quantity": 4 } ],
      "craft_items_groups": [ { "group": "groups/metal", "quantity": 2 } ],
      "craft_duration": 6, "upgrades": ["buildings/hall"] })");
  asset("buildings/hall", R"({ "@type": "ConstructionData", "id": "hall", "title": "Hall", "template": "Hall",
      "craft_items": [ { "item": "items/wood", "quantity": 6 } ], "craft_duration": 1,
      "equivalents": ["buildings/hut"] })");
  asset("buildings/forge", R"({ "@type": "ConstructionData", "id": "forge", "title": "Forge", "template": "Forge",
      "craft_requirements": ["buildings/store"], "craft_duration": 1 })");
  asset("buildings/shed", R"({ "@type": "ConstructionData", "id": "shed", "title": "Shed", "template": "Store",
      "craft_requirements": ["buildings/hut"] })");
  asset("buildings/tower", R"({ "@type": "ConstructionData", "id": "tower", "title": "Tower", "template": "Tower",
      "build_limit": 1, "craft_duration": 1 })");
  // Every building can be selected, worked on, previewed and damaged.
  auto building = [&](const std::string& name, const std::string& kind) {
    c.Write("templates/" + name + ".json", R"({ "name": ")" + name + R"(", "components": [
        { "@type": "UniqueID" }, { "@type": "Selectable" }, { "@type": "Interactable" },
        { "@type": "Destructible", "hp": 50 }, { "@type": "Buildable" },
        { "@type": "BoxCollider", "size": [2, 2, 2] }, { "@type": "MeshRenderer", "mesh": "box" },
        { "@type": "Construction", "data": "buildings/)" + kind + R"(", "built_mesh": "Built" } ],
      "children": [ { "name": "Built" } ] })");
  };
  const std::string stages = R"(, { "name": "Stage0" }, { "name": "Stage1" }, { "name": "Stage2" })";
  building("Store", "store");
  c.Write("templates/Hut.json", R"({ "name": "Hut", "components": [
      { "@type": "UniqueID" }, { "@type": "Selectable" }, { "@type": "Interactable" },
      { "@type": "Destructible", "hp": 50 }, { "@type": "Buildable" },
      { "@type": "Inventory", "global": false, "cargo_max": 50 },
      { "@type": "BoxCollider", "size": [2, 2, 2] },
      { "@type": "MeshRenderer", "mesh": "box", "materials": [ { "color": "#808080" } ] },
      { "@type": "Construction", "data": "buildings/hut", "built_mesh": "Built",
        "building_mesh": ["Stage0", "Stage1", "Stage2"] } ],
    "children": [ { "name": "Built" })" + stages + R"( ] })");
  building("Hall", "hall");
  building("Forge", "forge");
  building("Tower", "tower");
  c.Write("templates/SlotMarker.json", R"({ "name": "SlotMarker", "components": [ { "@type": "BuildingSlotInteraction" } ] })");
  auto slot = [](const std::string& kind, const std::string& pos) {
    return R"({ "buildingType": "buildings/)" + kind + R"(", "position": )" + pos + R"(, "slotPosition": )" + pos +
           R"(, "slotTemplate": "SlotMarker" })";
  };
  c.Write("scenes/BuildTest.json", R"({ "scene": "BuildTest", "objects": [
      { "name": "TheGame", "components": [ { "@type": "TheGame" } ] },
      { "name": "TheData", "components": [
          { "@type": "TheData", "data": "colony/GameData", "assets": "colony/AssetData" } ] },
      { "name": "Stock", "components": [ { "@type": "Inventory", "global": true,
          "starting_items": [ { "item": "items/wood", "quantity": 40 }, { "item": "items/scrap", "quantity": 6 } ] } ] },
      { "name": "Buildings", "components": [ { "@type": "BuildingManager", "buildingSlots": [ )" +
              slot("store", "[10, 0, 0]") + ", " + slot("hut", "[0, 0, 0]") + ", " + slot("hut", "[0, 0, 10]") +
              ", " + slot("forge", "[-10, 0, 0]") + ", " + slot("tower", "[0, 0, -10]") + ", " + slot("tower", "[0, 0, -20]") + R"( ] } ] } ] })");
}

// A colony scene with the content above, a world state of its own, and the scene opened.
class BuildingTest : public ColonySceneTest {
 protected:
  BuildingTest() : ColonySceneTest("BuildTest", 1000, 0.1f) {}
  void SetUp() override {
    SaveFolderTest::SetUp();
    WriteBuildingContent(content);
    SaveData::NewGame("buildings");
    Open();
  }

  static BuildingManager& Manager() { return *BuildingManager::Get(); }
  static std::shared_ptr<ConstructionData> Kind(const std::string& id) { return ConstructionData::Get(id); }
  // Which slots show a marker, in slot order.
  static std::vector<bool> Markers() {
    std::vector<bool> out;
    for (const BuildingSlot& slot : Manager().buildingSlots) out.push_back(slot.instantiatedSlot.get() != nullptr);
    return out;
  }
  static int Stock(const std::string& item) {
    return SaveData::Get()->GetGlobalInventory()->GetQuantity(item);
  }
  // The live building of that kind (the first), or none.
  static Construction* Building(const std::string& id) {
    for (Construction* c : Construction::GetAll())
      if (c->data && c->data->id == id) return c;
    return nullptr;
  }
  // Paid, then worked on as one unbonused builder would, frame by frame, until it is done.
  void BuildToTheEnd(Construction* site) {
    ASSERT_TRUE(site);
    site->PayBuildCost();
    ASSERT_TRUE(site->HasPaidCost());
    engine::Ref<Construction> ref(site);
    for (int frame = 0; frame < 10000 && ref && !site->IsCompleted(); ++frame) {
      world->Step(1.0f);
      site->AddProgress(1.0f * TheGame::Get()->GetGameTimeSpeed());
    }
    ASSERT_TRUE(site->IsCompleted());
  }
  Construction* PlaceAndBuild(const std::string& id) {
    Construction* site = Manager().PlaceBuilding(Kind(id));
    BuildToTheEnd(site);
    return site;
  }


  testing_support::TempContent content;
};

}  // namespace Quarrow::Testing
