#pragma once
// Shared pieces of the world-object tests: a private content folder with a handful of items,
// groups, spawnables and templates; a fresh world state; and the part that makes a character a
// colonist, for tests that need one without the colonist kind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "colony/characters/Character.h"
#include "colony/characters/CharacterColonistLink.h"
#include "colony/core/UniqueID.h"
#include "colony/world/Interactable.h"
#include "content_test_support.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "save_test_support.h"
#include "support/temp_content.h"

namespace Quarrow::Testing {

// Makes the Character on its object a colonist.
class TestColonist : public engine::Component, public CharacterColonistLink {};

// Items: wood (size 1, priority 1), plank (size 2), stone (size 3), feather (size 0); the metal
// group's scrap (priority 1) and iron (priority 2); foods bread and apple (hunger 10, priority 1
// and 2), soup (hunger 25, priority 0) and water (thirst 20); a hut costing 5 wood and 2 metal.
inline void WriteWorldContent(testing_support::TempContent& c) {
  auto asset = [&](const std::string& path, const std::string& json) { c.Write("assets/" + path + ".json", json); };
  asset("colony/GameData", R"({ "@type": "GameData", "game_speed": 144 })");
  asset("colony/AssetData", R"({ "@type": "AssetData", "selection_fx": "SelectionFX", "selection_circle": "SelectionCircle" })");
  asset("groups/resources", R"({ "@type": "GroupData", "id": "resources", "title": "Resources" })");
  asset("groups/metal", R"({ "@type": "GroupData", "id": "metal", "title": "Metal" })");
  asset("groups/food", R"({ "@type": "GroupData", "id": "food", "title": "Food" })");
  asset("groups/workers", R"({ "@type": "GroupData", "id": "workers", "title": "Workers" })");
  asset("items/wood", R"({ "@type": "ItemData", "id": "wood", "title": "Wood", "priority": 1, "cargo_size": 1,
      "groups": ["groups/resources"], "template": "WoodPile" })");
  asset("items/plank", R"({ "@type": "ItemData", "id": "plank", "title": "Plank", "cargo_size": 2,
      "groups": ["groups/resources"], "template": "WoodPile" })");
  asset("items/stone", R"({ "@type": "ItemData", "id": "stone", "title": "Stone", "cargo_size": 3,
      "groups": ["groups/resources"], "template": "WoodPile" })");
  asset("items/feather", R"({ "@type": "ItemData", "id": "feather", "title": "Feather", "cargo_size": 0 })");
  asset("items/scrap", R"({ "@type": "ItemData", "id": "scrap", "title": "Scrap", "priority": 1, "groups": ["groups/metal"] })");
  asset("items/iron", R"({ "@type": "ItemData", "id": "iron", "title": "Iron", "priority": 2, "groups": ["groups/metal"] })");
  asset("items/bread", R"({ "@type": "ItemUseData", "id": "bread", "title": "Bread", "priority": 1, "hunger": 10,
      "groups": ["groups/food"] })");
  asset("items/apple", R"({ "@type": "ItemUseData", "id": "apple", "title": "Apple", "priority": 2, "hunger": 10,
      "groups": ["groups/food"] })");
  asset("items/soup", R"({ "@type": "ItemUseData", "id": "soup", "title": "Soup", "priority": 0, "hunger": 25,
      "groups": ["groups/food"] })");
  asset("items/water", R"({ "@type": "ItemUseData", "id": "water", "title": "Water", "priority": 5, "thirst": 20,
      "groups": ["groups/food"] })");
  asset("buildings/hut", R"({ "@type": "ConstructionData", "id": "hut", "title": "Hut",
      "craft_items": [ { "item": "items/wood", "quantity": 5 } ],
      "craft_items_groups": [ { "group": "groups/metal", "quantity": 2 } ] })");
  asset("spawns/rock", R"({ "@type": "SpawnData", "id": "rock", "title": "Rock", "template": "Rock" })");
  asset("spawns/bush", R"({ "@type": "SpawnData", "id": "bush", "title": "Bush", "template": "Bush" })");
  asset("spawns/wild", R"({ "@type": "SpawnGroupData", "id": "wild", "title": "Wild", "values": ["spawns/rock"] })");
  c.Write("templates/SelectionFX.json", R"({ "name": "SelectionFX" })");
  c.Write("templates/SelectionCircle.json", R"({ "name": "SelectionCircle" })");
  c.Write("templates/WoodPile.json", R"({ "name": "WoodPile", "components": [
      { "@type": "Selectable" }, { "@type": "Interactable" }, { "@type": "UniqueID" },
      { "@type": "Item", "data": "items/wood" } ] })");
  c.Write("templates/Rock.json", R"({ "name": "Rock", "rotation": [0, 90, 0], "components": [
      { "@type": "Selectable" }, { "@type": "UniqueID" }, { "@type": "Spawnable" } ] })");
  c.Write("templates/Bush.json", R"({ "name": "Bush", "components": [ { "@type": "Spawnable" } ] })");
}

// The colony's two controllers, as every colony scene has them.
inline std::string ColonyControllers() {
  return R"(
    { "name": "TheGame", "components": [ { "@type": "TheGame" } ] },
    { "name": "TheData", "components": [
        { "@type": "TheData", "data": "colony/GameData", "assets": "colony/AssetData" } ] })";
}

// A world state, the content above in its registries; a world that
// goes before the world state does.
class WorldTest : public SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    WriteWorldContent(content);
    test_support::LoadAllRegistries();
    SaveData::NewGame("world_test");
    world = std::make_unique<engine::World>();
    world->time().maximum_delta_time = 1000;
  }
  void TearDown() override {
    world.reset();
    test_support::ClearRegistries();
    SaveFolderTest::TearDown();
  }

  // A new world in place of the old one, as a scene change or a restart makes it.
  void NewWorld() {
    world.reset();
    world = std::make_unique<engine::World>();
    world->time().maximum_delta_time = 1000;
  }

  // An object filled before its creation steps, as a scene file would fill it.
  template <class... Components>
  engine::GameObject* Make(const std::string& name, const glm::vec3& pos = glm::vec3(0.0f)) {
    engine::GameObject* o = world->CreateObject(name);
    o->SetActive(false);
    o->transform().SetPosition(pos);
    (o->AddComponent<Components>(), ...);
    return o;
  }
  // Activates an object made by Make, running its creation steps.
  static engine::GameObject* Start(engine::GameObject* o) {
    o->SetActive(true);
    return o;
  }

  // A box collider; static scenery unless said otherwise.
  engine::GameObject* Box(const std::string& name, const glm::vec3& pos, const glm::vec3& size,
                          int layer = engine::kDefaultLayer, bool trigger = false, bool is_static = true) {
    engine::GameObject* o = world->CreateObject(name);
    o->SetLayer(layer);
    o->SetStatic(is_static);
    o->transform().SetPosition(pos);
    auto* c = o->AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return o;
  }
  // Flat ground on the floor layer, its top at y = 0.
  engine::GameObject* Floor(float half_width = 50) {
    return Box("Floor", {0, -0.5f, 0}, {2 * half_width, 1, 2 * half_width}, engine::kFloorLayer);
  }

  testing_support::TempContent content;
  std::unique_ptr<engine::World> world;
};

}  // namespace Quarrow::Testing
