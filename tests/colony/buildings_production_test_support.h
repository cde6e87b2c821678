#pragma once
// Shared pieces of the production, storage and trade tests: the building tests' scene with a few
// more kinds (recipes, a colonist kind, an NPC kind, trade goods), and helpers that put a factory,
// storage, house or colonist together in code.
#include <string>

#include "buildings_test_support.h"
#include "colony/buildings/Factory.h"
#include "colony/buildings/House.h"
#include "colony/buildings/Storage.h"
#include "colony/characters/Character.h"
#include "colony/characters/Colonist.h"
#include "colony/core/UniqueID.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"

namespace Quarrow::Testing {

// Recipes: plank (item, size 2, 2 wood, 2 h), settler (colonist, 1 wood, 1 h), crew (group of
// settlers), merchant (NPC, 1 h). A colonist kind "hand" (no recipe) with a body of its own, for
// the colonists the tests place. Trade goods: coin (currency), gem (trade cost 5), berry (3),
// dust (1), all in the goods group but dust.
inline void WriteProductionContent(testing_support::TempContent& c) {
  auto asset = [&](const std::string& path, const std::string& json) { c.Write("assets/" + path + ".json", json); };
  asset("groups/goods", R"({ "@type": "GroupData", "id": "goods", "title": "Goods" })");
  asset("items/plank", R"({ "@type": "ItemData", "id": "plank", "title": "Plank", "cargo_size": 2,
      "craft_items": [ { "item": "items/wood", "quantity": 2 } ], "craft_duration": 2 })");
  asset("colonists/settler", R"({ "@type": "ColonistData", "id": "settler", "title": "Settler",
      "craft_items": [ { "item": "items/wood", "quantity": 1 } ], "craft_duration": 1 })");
  asset("groups/crew", R"({ "@type": "CraftGroupData", "id": "crew", "title": "Crew", "values": ["colonists/settler"] })");
  asset("npcs/merchant", R"({ "@type": "NPCData", "id": "merchant", "title": "Merchant", "template": "Merchant",
      "groups": ["groups/goods"], "craft_duration": 1 })");
  asset("items/coin", R"({ "@type": "ItemData", "id": "coin", "title": "Coin", "trade_cost": 1 })");
  asset("items/gem", R"({ "@type": "ItemData", "id": "gem", "title": "Gem", "trade_cost": 5, "groups": ["groups/goods"] })");
  asset("items/berry", R"({ "@type": "ItemData", "id": "berry", "title": "Berry", "trade_cost": 3, "groups": ["groups/goods"] })");
  asset("items/dust", R"({ "@type": "ItemData", "id": "dust", "title": "Dust", "trade_cost": 1 })");
  asset("colonists/hand", R"({ "@type": "ColonistData", "id": "hand", "title": "Hand", "template": "Hand" })");
  c.Write("templates/Hand.json", R"({ "name": "Hand", "components": [
      { "@type": "UniqueID" }, { "@type": "Selectable" }, { "@type": "Interactable" },
      { "@type": "Inventory", "global": false, "cargo_max": 4 }, { "@type": "Character" },
      { "@type": "Colonist", "data": "colonists/hand" } ] })");
  c.Write("templates/Merchant.json", R"({ "name": "Merchant", "rotation": [0, 90, 0], "components": [
      { "@type": "UniqueID" }, { "@type": "Selectable" }, { "@type": "NPC" } ] })");
}

class ProductionTest : public BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    WriteProductionContent(content);
    Open();
  }

  // An object with a selectable and an interactable at `pos`, under a unique id of its own unless
  // `uid` is given.
  engine::GameObject* Site(const std::string& name, const glm::vec3& pos, const std::string& uid = "") {
    engine::GameObject* object = world->CreateObject(name);
    object->transform().SetPosition(pos);
    object->AddComponent<UniqueID>()->SetUID(uid.empty() ? name + "_" + std::to_string(++sites) : uid);
    object->AddComponent<Selectable>();
    object->AddComponent<Interactable>();
    return object;
  }
  // A factory with an inventory of its own (10 cargo) and `recipe` selected, past its first frame.
  Factory* MakeFactory(const std::string& recipe, float auto_speed) {
    engine::GameObject* object = Site("Workshop", {0, 0, 30});
    Inventory* inventory = object->AddComponent<Inventory>();
    inventory->global = false;
    inventory->cargo_max = 10;
    Factory* factory = object->AddComponent<Factory>();
    factory->auto_work_speed = auto_speed;
    factory->default_item = CraftData::Get(recipe);
    world->Step(0.01f);
    return factory;
  }
  // A colonist of kind "hand" at `pos`, past its first frame.
  Colonist* AddColonist(const glm::vec3& pos = glm::vec3(0)) {
    Colonist* colonist = Colonist::Create(ColonistData::Get("hand"), pos, glm::quat(1, 0, 0, 0));
    world->Step(0.01f);
    return colonist;
  }
  void AddColonists(int n) {
    for (int i = 0; i < n; ++i) AddColonist(glm::vec3(-20.0f - 2.0f * float(i), 0, 0));
  }
  void RemoveColonists() {
    const std::vector<Colonist*> all = Colonist::GetAll();
    for (Colonist* c : all) world->DestroyImmediate(&c->gameObject());
  }
  House* AddHouse(int population) {
    House* house = Site("House", {50, 0, 0})->AddComponent<House>();
    house->population = population;
    return house;
  }
  static void SetStock(const std::string& item, int quantity) {
    auto global = SaveData::Get()->GetGlobalInventory();
    const int have = global->GetQuantity(item);
    global->AddItem(item, quantity - have);
  }
  int sites = 0;

  // Game hours per real second, as the colony runs.
  static float HoursPerSecond() { return TheGame::Get()->GetGameTimeSpeed(); }
};

}  // namespace Quarrow::Testing
