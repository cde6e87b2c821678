#pragma once
// Shared pieces of the work-site, gathering and zone tests: a private content folder with two
// resources, a gathering building, the zone template and a colony scene holding a scene-placed
// tree; a colonist kind; stand-ins for the work assignment and a character's tools; helpers to
// open, save and reload the scene.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "colony/buildings/Gatherable.h"
#include "colony/buildings/ToolCarrier.h"
#include "colony/buildings/WorkRoster.h"
#include "colony/characters/Character.h"
#include "colony/characters/Colonist.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "colony/world/Interactable.h"
#include "content_test_support.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "colony_scene_test_support.h"
#include "save_test_support.h"
#include "support/temp_content.h"

namespace Quarrow::Testing {

// Content: items wood and stone, the group picks; a tree (3 wood, removed 0.5 s after its last
// unit), a rock (stone, needs a pick), a mill (a gathering building, a construction of 1 game
// hour), the zone template with its circle, a colonist kind "hand" with a body of its own. Scene "GatherTest": the colony's controllers and a
// tree placed by the author at (5, 0, 0) under the id "authored_tree".
inline void WriteGatherContent(testing_support::TempContent& c) {
  auto asset = [&](const std::string& path, const std::string& json) { c.Write("assets/" + path + ".json", json); };
  asset("colony/GameData", R"({ "@type": "GameData", "game_speed": 144 })");
  asset("colony/AssetData", R"({ "@type": "AssetData", "zone_template": "Zone" })");
  asset("groups/picks", R"({ "@type": "GroupData", "id": "picks", "title": "Picks" })");
  asset("items/wood", R"({ "@type": "ItemData", "id": "wood", "title": "Wood" })");
  asset("items/stone", R"({ "@type": "ItemData", "id": "stone", "title": "Stone" })");
  asset("buildings/mill", R"({ "@type": "ConstructionData", "id": "mill", "title": "Mill", "template": "Mill",
      "craft_duration": 1 })");
  const std::string site = R"({ "@type": "UniqueID" }, { "@type": "Selectable" }, { "@type": "Interactable", "use_max": 1 },
      { "@type": "Workable" })";
  c.Write("templates/Tree.json", R"({ "name": "Tree", "components": [ )" + site + R"(,
      { "@type": "Gatherable", "item": "items/wood", "value": 3 } ] })");
  c.Write("templates/Rock.json", R"({ "name": "Rock", "components": [ )" + site + R"(,
      { "@type": "Gatherable", "item": "items/stone", "value": 10, "tool_required": true,
        "harvest_tool": "groups/picks" } ] })");
  c.Write("templates/Mill.json", R"({ "name": "Mill", "components": [ )" + site + R"(, { "@type": "Buildable" },
      { "@type": "Construction", "data": "buildings/mill" }, { "@type": "GatherBuilding" } ] })");
  c.Write("templates/Zone.json", R"({ "name": "Zone", "components": [ )" + site + R"(, { "@type": "Buildable" },
      { "@type": "Zone", "zone_circle": "Circle" } ], "children": [ { "name": "Circle" } ] })");
  asset("colonists/hand", R"({ "@type": "ColonistData", "id": "hand", "title": "Hand", "template": "Hand" })");
  c.Write("templates/Hand.json", R"({ "name": "Hand", "components": [
      { "@type": "UniqueID" }, { "@type": "Selectable" }, { "@type": "Interactable" },
      { "@type": "Inventory", "global": false, "cargo_max": 4 }, { "@type": "Character" },
      { "@type": "Colonist", "data": "colonists/hand" } ] })");
  c.Write("scenes/GatherTest.json", R"({ "scene": "GatherTest", "objects": [
      { "name": "TheGame", "components": [ { "@type": "TheGame" } ] },
      { "name": "TheData", "components": [
          { "@type": "TheData", "data": "colony/GameData", "assets": "colony/AssetData" } ] },
      { "template": "Tree", "name": "AuthoredTree", "position": [5, 0, 0],
        "components": [ { "@type": "UniqueID", "uid": "authored_tree" } ] } ] })");
}

// The work assignment as a site sees it: a number of workers per interactable. The tests set the
// counts outright, so that the site's own rule is checked apart from how the colony assigns.
class TestRoster : public engine::Component, public WorkRoster {
 public:
  std::map<const Interactable*, int> workers;
  std::vector<Character*> GetWorkersOn(const Interactable& target) const override {
    auto it = workers.find(&target);
    return std::vector<Character*>(it == workers.end() ? 0 : static_cast<size_t>(it->second), nullptr);
  }
};

// Equipment of one group (none while `equipped` is unset), put on a real colonist: the tool is
// what the tests vary, and the colony's characters carry no equipment component of their own.
class TestTools : public engine::Component, public ToolCarrier {
 public:
  const GroupData* equipped = nullptr;
  bool HasEquipmentOf(const GroupData& group) const override { return equipped == &group; }
};

class GatherTest : public ColonySceneTest {
 protected:
  GatherTest() : ColonySceneTest("GatherTest", 1000, 0.1f) {}
  void SetUp() override {
    SaveFolderTest::SetUp();
    WriteGatherContent(content);
    SaveData::NewGame("gather");
    Open();
  }
  // A template at `pos` with an id of its own, as objects made at run time get one, through its
  // first frame.
  template <class T>
  T* Place(const std::string& name, const glm::vec3& pos) {
    engine::GameObject* o = world->Instantiate(name, pos, glm::quat(1, 0, 0, 0));
    if (UniqueID* id = o ? o->GetComponent<UniqueID>() : nullptr) id->SetUID(UniqueID::GenerateUniqueID(11, 17));
    world->Step(0.01f);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // A colonist of kind "hand" at `pos` carrying the tools stand-in.
  TestTools* Worker(const glm::vec3& pos) {
    Colonist* colonist = Colonist::Create(ColonistData::Get("hand"), pos, glm::quat(1, 0, 0, 0));
    if (!colonist) return nullptr;
    return colonist->gameObject().AddComponent<TestTools>();
  }
  static Character* CharacterOf(TestTools* tools) {
    return tools ? tools->GetComponent<Character>() : nullptr;
  }
  Gatherable* Authored() const {
    for (Gatherable* g : Gatherable::GetAll())
      if (g->gameObject().name() == "AuthoredTree") return g;
    return nullptr;
  }


  testing_support::TempContent content;
};

}  // namespace Quarrow::Testing
