#pragma once
// Shared pieces of the colonist and colony-management tests: a private content folder with a
// colony scene (controller, content, colonist manager, colony manager, a food stock), needs that
// drain by whole numbers per game hour (one game hour is one real second here), an adult and a
// child that grows into it, a work whose behaviour the test sets, and helpers to make colonists,
// step game hours and reload.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "colony/characters/Character.h"
#include "colony/characters/Colonist.h"
#include "colony/characters/ColonistAttribute.h"
#include "colony/characters/ColonistManager.h"
#include "colony/characters/ColonyManager.h"
#include "colony/content/WorkBasic.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "colony/state/SaveData.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "colony_scene_test_support.h"
#include "content_test_support.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "save_test_support.h"
#include "support/temp_content.h"

namespace Quarrow::Testing {

// A work the test steers: it offers the target set for its id (none: nothing), can be done
// unless `refuse`, and on start walks the colonist to its target when `walk` is set (else it
// orders nothing, so the colonist stays idle).
class TestWork : public WorkBasic {
 public:
  static inline std::map<std::string, engine::Ref<Interactable>> offered;
  static inline bool refuse = false;
  static inline bool walk = false;
  static inline int started = 0;

  static void Reset() {
    offered.clear();
    refuse = false;
    walk = false;
    started = 0;
  }
  Interactable* FindBestTarget(const glm::vec3&) override {
    auto it = offered.find(id);
    return it == offered.end() ? nullptr : it->second.get();
  }
  bool CanDoWork(Colonist*, Interactable*) override { return !refuse; }
  void StartWork(Colonist* colonist) override {
    ++started;
    if (walk && colonist->GetCharacter() && colonist->GetWorkTarget())
      colonist->GetCharacter()->MoveToTarget(colonist->GetWorkTarget(), true);
  }
  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    WorkBasic::Describe(t);
  }
};
// Registered in colony_manager_test.cpp: every test of the executable can load "TestWork" assets.

// Needs (per game hour): health 100 (no drain), hunger 100 draining 10 (low at 25, depletion
// costs 50 health an hour), thirst 100 draining 20 (low at 30, depletion costs 10 an hour).
// Foods: bread (hunger 30) and crumbs (no hunger, higher priority). Skill track "gathering"
// (100 xp a level, 5 levels, 0.1 gather speed a level). Kinds: adult (starts gathering at level 3),
// child growing into the adult after 2 game hours. Works "low" (priority 2) and "high" (priority 5)
// of the test's own, and "harvest" (priority 0) gathering with "actions/gather"; a Tree template
// (4 wood, one worker wanted), a HarvestZone template (radius 5, one worker wanted) and a Store
// template (the global stock).
// Scene "ColonyTest": controller, content, managers, a stock of 5 bread, posts "PostAuthored0A" at
// (10, 0, 0) and "PostAuthored0B" at (-10, 0, 0), an authored child with id "KidAuthored0001" at
// (0, 0, 30) when asked for, and no headquarters.
inline void WriteColonistContent(testing_support::TempContent& c, bool authored_child = true) {
  auto asset = [&](const std::string& path, const std::string& json) {
    c.Write("assets/" + path + ".json", json);
  };
  asset("colony/GameData", R"({ "@type": "GameData", "game_speed": 3600 })");
  asset("colony/AssetData", R"({ "@type": "AssetData" })");
  asset("groups/food", R"({ "@type": "GroupData", "id": "food", "title": "Food" })");
  asset("groups/trees", R"({ "@type": "GroupData", "id": "trees", "title": "Trees" })");
  asset("items/bread",
        R"({ "@type": "ItemUseData", "id": "bread", "title": "Bread", "priority": 1, "hunger": 30,
      "groups": ["groups/food"] })");
  asset("items/crumbs",
        R"({ "@type": "ItemUseData", "id": "crumbs", "title": "Crumbs", "priority": 9, "happiness": 1,
      "groups": ["groups/food"] })");
  asset("attributes/health", R"({ "@type": "AttributeData", "type": "Health", "value_per_hour": 0,
      "low_status": "Wounded", "deplete_hp_loss": 0 })");
  asset("attributes/hunger", R"({ "@type": "AttributeData", "type": "Hunger", "value_per_hour": -10,
      "low_status": "Hungry", "low_threshold": 25, "deplete_hp_loss": -50, "deplete_move_mult": 0.5 })");
  asset("attributes/thirst", R"({ "@type": "AttributeData", "type": "Thirst", "value_per_hour": -20,
      "low_status": "Thirsty", "low_threshold": 30, "deplete_hp_loss": -10, "deplete_gather_mult": 0.5 })");
  asset("levels/gathering", R"({ "@type": "LevelData", "id": "gathering", "xp_per_level": 100, "level_max": 5,
      "bonus": "GatherSpeed", "bonus_value": 0.1, "bonus_target": "groups/trees" })");
  asset("colonists/adult",
        R"({ "@type": "ColonistData", "id": "adult", "title": "Survivor", "template": "Adult",
      "bonus": "BuildSpeed", "bonus_value": 0.25, "starting_levels": [ { "id": "gathering", "level": 3 } ],
      "skins": ["skins/adult_a"] })");
  asset("colonists/child", R"({ "@type": "ColonistData", "id": "child", "title": "Child", "template": "Child",
      "grow_to": ["colonists/adult"], "grow_time": 2, "skins": ["skins/child_a"] })");
  asset("skins/adult_a", R"({ "@type": "ColonistSkinData", "id": "adult_a", "skin_template": "Adult",
      "names": ["Mara", "Ilse"] })");
  asset("skins/child_a", R"({ "@type": "ColonistSkinData", "id": "child_a", "skin_template": "Child",
      "grow_to": ["skins/adult_a"], "names": ["Pip"] })");
  asset("works/low", R"({ "@type": "TestWork", "id": "low", "priority": 2, "range": 50 })");
  asset("works/high", R"({ "@type": "TestWork", "id": "high", "priority": 5, "range": 50 })");
  auto colonist = [&](const std::string& name, const std::string& kind) {
    c.Write("templates/" + name + ".json", R"({ "name": ")" + name + R"(", "components": [
        { "@type": "UniqueID" }, { "@type": "Selectable" }, { "@type": "Interactable" },
        { "@type": "Inventory", "global": false, "cargo_max": 10 },
        { "@type": "Character" },
        { "@type": "ColonistDestructible", "hp": 100, "target_team": "Ally" },
        { "@type": "ColonistAttribute", "attributes": ["attributes/health", "attributes/hunger", "attributes/thirst"],
          "levels": ["levels/gathering"], "food_group": "groups/food" },
        { "@type": "Colonist", "data": "colonists/)" +
                                               kind + R"(" } ] })");
  };
  colonist("Adult", "adult");
  colonist("Child", "child");
  c.Write("templates/Post.json", R"({ "name": "Post", "components": [
      { "@type": "UniqueID" }, { "@type": "Selectable" }, { "@type": "Interactable", "use_range": 1 } ] })");
  c.Write("templates/Site.json", R"({ "name": "Site", "components": [
      { "@type": "UniqueID" }, { "@type": "Selectable" }, { "@type": "Interactable", "use_range": 1 },
      { "@type": "Workable", "workers_max": 5, "workers": 2 } ] })");
  asset("actions/stay", R"({ "@type": "ActionBasic", "id": "stay" })");
  asset("items/wood", R"({ "@type": "ItemData", "id": "wood", "title": "Wood" })");
  asset("actions/gather", R"({ "@type": "ActionGather", "id": "gather" })");
  asset("actions/store", R"({ "@type": "ActionStore", "id": "store" })");
  asset("works/harvest", R"({ "@type": "WorkHarvest", "id": "harvest", "priority": 0, "range": 100,
      "action_gather": "actions/gather" })");
  c.Write("templates/Tree.json", R"({ "name": "Tree", "components": [
      { "@type": "UniqueID" }, { "@type": "Selectable", "groups": ["groups/trees"] },
      { "@type": "Interactable", "use_range": 1, "actions": ["actions/gather"] },
      { "@type": "Workable", "workers": 1 },
      { "@type": "Gatherable", "item": "items/wood", "value": 4, "harvest_speed": 10, "destroy_delay": 0 } ] })");
  c.Write("templates/HarvestZone.json", R"({ "name": "HarvestZone", "components": [
      { "@type": "UniqueID" }, { "@type": "Selectable" }, { "@type": "Interactable", "use_range": 5 },
      { "@type": "Workable", "workers": 1 }, { "@type": "Zone", "zone_size": 5 } ] })");
  c.Write("templates/Store.json", R"({ "name": "Store", "components": [
      { "@type": "UniqueID" }, { "@type": "Selectable" },
      { "@type": "Interactable", "use_range": 2, "actions": ["actions/store"] },
      { "@type": "Inventory", "global": true }, { "@type": "Storage" } ] })");
  const std::string kid = authored_child ? R"(,
      { "template": "Child", "name": "Kid", "position": [0, 0, 30],
        "components": [ { "@type": "UniqueID", "uid": "KidAuthored0001" }, { "@type": "Colonist", "skin": "skins/child_a" } ] })"
                                         : "";
  c.Write("scenes/ColonyTest.json", R"({ "scene": "ColonyTest", "objects": [
      { "name": "TheGame", "components": [ { "@type": "TheGame" } ] },
      { "name": "TheData", "components": [ { "@type": "TheData", "data": "colony/GameData", "assets": "colony/AssetData" } ] },
      { "name": "Colonists", "components": [ { "@type": "ColonistManager" } ] },
      { "name": "Colony", "components": [ { "@type": "ColonyManager", "attributes": ["attributes/hunger"] } ] },
      { "name": "Stock", "components": [ { "@type": "Inventory", "global": true,
          "starting_items": [ { "item": "items/bread", "quantity": 5 } ] } ] },
      { "template": "Post", "name": "PostA", "position": [10, 0, 0],
        "components": [ { "@type": "UniqueID", "uid": "PostAuthored0A" } ] },
      { "template": "Post", "name": "PostB", "position": [-10, 0, 0],
        "components": [ { "@type": "UniqueID", "uid": "PostAuthored0B" } ] })" +
                                        kid + R"( ] })");
}

// The scene above in a fresh world state, opened.
class ColonistTest : public ColonySceneTest {
 protected:
  explicit ColonistTest(bool authored_child = false)
      : ColonySceneTest("ColonyTest", 1.0f, 0.01f), authored_child_scene(authored_child) {}
  void SetUp() override {
    SaveFolderTest::SetUp();
    TestWork::Reset();
    WriteColonistContent(content, authored_child_scene);
    SaveData::NewGame("colonists");
    Open();
  }
  void TearDown() override {
    TestWork::Reset();
    ColonySceneTest::TearDown();
  }

  static std::shared_ptr<ColonistData> Kind(const std::string& id) { return ColonistData::Get(id); }
  // A new adult at (x, 0, z), past its first frame.
  Colonist* MakeAdult(float x, float z = 0) {
    Colonist* c = Colonist::Create(Kind("adult"), glm::vec3(x, 0, z), glm::quat(1, 0, 0, 0));
    world->Step(0.001f);
    return c;
  }
  // A post (an interactable to work on) at (x, 0, z).
  Interactable* MakePost(float x, float z = 0, const std::string& kind = "Post") {
    engine::GameObject* o = world->Instantiate(kind, glm::vec3(x, 0, z), glm::quat(1, 0, 0, 0));
    o->GetComponent<UniqueID>()->GenerateUID();
    return o->GetComponent<Interactable>();
  }
  // Frames of at most a tenth of a game hour until `hours` have passed.
  void StepHours(float hours) {
    for (float left = hours; left > 1e-6f; left -= 0.1f) world->Step(std::min(left, 0.1f));
  }
  static std::shared_ptr<WorkBasic> Work(const std::string& id) { return WorkBasic::Get(id); }
  static ColonistManager& Manager() { return *ColonistManager::Get(); }
  static std::shared_ptr<SaveColonistData> Record(const Colonist* c) {
    return SaveData::Get()->colonists.GetOr(c->UID(), nullptr);
  }
  static int Stock(const std::string& item) {
    return SaveData::Get()->GetGlobalInventory()->GetQuantity(item);
  }

  testing_support::TempContent content;
  bool authored_child_scene;
};

}  // namespace Quarrow::Testing
