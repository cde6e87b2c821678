#pragma once
// Shared pieces of the action tests: a private content folder with the actions, a walking worker,
// resources, a depot (a storage holding the colony's stock), stacks on the ground and two building
// sites; a stand-in colonist that counts the experience it is given; helpers to place objects and
// to run frames of at most 1/30 s.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "colony/buildings/Construction.h"
#include "colony/buildings/Gatherable.h"
#include "colony/buildings/Storage.h"
#include "colony/characters/Character.h"
#include "colony/characters/ColonistActionLink.h"
#include "colony/content/ActionBasic.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "colony/state/SaveData.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Item.h"
#include "colony/world/Selectable.h"
#include "colony_scene_test_support.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "support/temp_content.h"

namespace Quarrow::Testing {

// Items wood (cargo 1) and plank (cargo 2, a recipe of 0.1 game hours); the group of remains; the
// actions; a tree of 3 wood (10 units a game hour), a plank crate (a resource whose units take 2
// cargo), a depot, a plank stack, a mill (a gathering building of 1 game hour's work) and a shed (a
// plain building of 1 game hour's work), bread of the food group. The worker carries 4 cargo. Scene "ActionTest": the controllers and a floor 200 units wide.
inline void WriteActionContent(testing_support::TempContent& c) {
  auto asset = [&](const std::string& path, const std::string& json) { c.Write("assets/" + path + ".json", json); };
  asset("colony/GameData", R"({ "@type": "GameData", "game_speed": 144 })");
  asset("items/wood", R"({ "@type": "ItemData", "id": "wood", "title": "Wood" })");
  asset("items/plank", R"({ "@type": "ItemData", "id": "plank", "title": "Plank", "cargo_size": 2,
      "craft_duration": 0.1 })");
  asset("groups/remains", R"({ "@type": "GroupData", "id": "remains", "title": "Remains" })");
  asset("buildings/mill", R"({ "@type": "ConstructionData", "id": "mill", "title": "Mill", "template": "Mill",
      "craft_duration": 1 })");
  asset("buildings/shed", R"({ "@type": "ConstructionData", "id": "shed", "title": "Shed", "template": "Shed",
      "craft_duration": 1 })");
  asset("actions/gather", R"({ "@type": "ActionGather", "id": "gather" })");
  asset("actions/store", R"({ "@type": "ActionStore", "id": "store" })");
  asset("actions/take", R"({ "@type": "ActionTake", "id": "take", "action_return": "actions/store" })");
  asset("actions/build", R"({ "@type": "ActionBuild", "id": "build" })");
  asset("actions/factory", R"({ "@type": "ActionFactory", "id": "factory" })");
  asset("actions/move", R"({ "@type": "ActionMove", "id": "move" })");
  asset("actions/sleep", R"({ "@type": "ActionSleep", "id": "sleep", "health_increase": 5, "energy_increase": 20 })");
  asset("groups/food", R"({ "@type": "GroupData", "id": "food", "title": "Food" })");
  asset("items/bread", R"({ "@type": "ItemData", "id": "bread", "title": "Bread", "groups": ["groups/food"] })");
  asset("actions/eat", R"({ "@type": "ActionUse", "id": "eat", "item_group": "groups/food", "item_attribute": "Hunger" })");
  asset("actions/attack", R"({ "@type": "ActionAttack", "id": "attack", "loot_gather": "groups/remains" })");
  auto resource = [](const std::string& item, int value) {
    return R"({ "@type": "UniqueID" }, { "@type": "Selectable" },
        { "@type": "Interactable", "use_range": 1, "use_max": 4, "actions": ["actions/gather"] },
        { "@type": "Workable" }, { "@type": "Gatherable", "item": "items/)" +
           item + R"(", "value": )" + std::to_string(value) + " }";
  };
  c.Write("templates/Tree.json", R"({ "name": "Tree", "components": [ )" + resource("wood", 3) + " ] }");
  c.Write("templates/Crate.json", R"({ "name": "Crate", "components": [ )" + resource("plank", 3) + " ] }");
  c.Write("templates/Worker.json", R"({ "name": "Worker", "components": [
      { "@type": "UniqueID" }, { "@type": "Selectable" },
      { "@type": "Inventory", "global": false, "cargo_max": 4 }, { "@type": "Character" } ] })");
  c.Write("templates/Depot.json", R"({ "name": "Depot", "components": [
      { "@type": "UniqueID" }, { "@type": "Selectable" },
      { "@type": "Interactable", "use_range": 1.5, "actions": ["actions/store"] },
      { "@type": "Inventory", "global": true }, { "@type": "Storage" } ] })");
  c.Write("templates/Stack.json", R"({ "name": "Stack", "components": [
      { "@type": "UniqueID" }, { "@type": "Selectable" },
      { "@type": "Interactable", "use_range": 1, "actions": ["actions/take"] },
      { "@type": "Item", "data": "items/plank" } ] })");
  const std::string site = R"({ "@type": "UniqueID" }, { "@type": "Selectable" },
      { "@type": "Interactable", "use_range": 1.5, "actions": ["actions/build", "actions/gather"] },
      { "@type": "Workable" }, { "@type": "Buildable" })";
  c.Write("templates/Mill.json", R"({ "name": "Mill", "components": [ )" + site + R"(,
      { "@type": "Construction", "data": "buildings/mill" }, { "@type": "GatherBuilding" } ] })");
  c.Write("templates/Shed.json", R"({ "name": "Shed", "components": [ )" + site + R"(,
      { "@type": "Construction", "data": "buildings/shed" } ] })");
  c.Write("scenes/ActionTest.json", R"({ "scene": "ActionTest", "objects": [
      { "name": "TheGame", "components": [ { "@type": "TheGame" } ] },
      { "name": "TheData", "components": [ { "@type": "TheData", "data": "colony/GameData" } ] },
      { "name": "Ground", "layer": "Floor", "static": true, "position": [0, -0.5, 0],
        "components": [ { "@type": "BoxCollider", "size": [200, 1, 200] } ] } ] })");
}

// A colonist as the actions see it, without needs: it counts the experience it gets per bonus type.
class XPCounter : public engine::Component, public ColonistActionLink {
 public:
  std::map<BonusType, float> xp;
  void AddXP(BonusType type, float value, Interactable*, const CraftData*) override { xp[type] += value; }
  bool HasAttributes() const override { return false; }
  bool IsDepleted(AttributeType) const override { return false; }
  void AddAttribute(AttributeType, float) override {}
  void UseItem(Inventory&, const GroupData*, AttributeType) override {}
};

class ActionTest : public ColonySceneTest {
 protected:
  static constexpr float kFrame = 1.0f / 30;

  ActionTest() : ColonySceneTest("ActionTest", 1.0f / 30, 1.0f / 30) {}
  void SetUp() override {
    SaveFolderTest::SetUp();
    WriteActionContent(content);
    Restart();
  }
  // A fresh colony in a fresh world: for the rows of a table.
  void Restart() {
    SaveData::Unload();
    SaveData::NewGame("actions");
    Open();
  }

  // A template at `pos` under an id of its own, as objects made at run time get one, through its
  // first frame.
  template <class T>
  T* Place(const std::string& name, const glm::vec3& pos) {
    engine::GameObject* o = world->Instantiate(name, pos, glm::quat(1, 0, 0, 0));
    if (!o) return nullptr;
    if (UniqueID* id = o->GetComponent<UniqueID>()) id->SetUID(name + std::to_string(++placed));
    world->Step(kFrame);
    return o->GetComponent<T>();
  }
  // A worker carrying `carried` units of `item`, counting its experience.
  Character* Worker(const glm::vec3& pos, const std::string& item = "", int carried = 0) {
    Character* worker = Place<Character>("Worker", pos);
    worker->gameObject().AddComponent<XPCounter>();
    if (carried > 0) worker->GetInventory()->AddItem(ItemData::Get(item).get(), carried);
    return worker;
  }
  static float XP(Character* c, BonusType type) {
    XPCounter* counter = c->GetComponent<XPCounter>();
    return counter ? counter->xp[type] : 0;
  }
  // Frames of kFrame until `done` holds, at most `max_seconds` of them; the seconds it took, or -1.
  float RunUntil(const std::function<bool()>& done, float max_seconds) {
    float elapsed = 0;
    while (!done()) {
      if (elapsed > max_seconds) return -1;
      world->Step(kFrame);
      elapsed += kFrame;
    }
    return elapsed;
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world->Step(kFrame);
  }
  static int Carried(Character* c, const std::string& item) {
    return c->GetInventory()->CountItem(ItemData::Get(item).get());
  }
  static int Stock(const std::string& item) { return SaveData::Get()->GetGlobalInventory()->GetQuantity(item); }
  static std::string ActionId(Character* c) {
    auto action = c->GetAction();
    return action ? action->id : "";
  }

  testing_support::TempContent content;
  int placed = 0;
};

}  // namespace Quarrow::Testing
