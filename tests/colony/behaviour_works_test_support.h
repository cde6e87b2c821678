#pragma once
// Shared pieces of the build and factory work tests: the colony scene of the colonist tests with
// needs that never drain (so no need ends a work), the build and factory works and actions, a
// shack to build and a workshop (a factory building making planks), and helpers to place them
// and to run the colony in frames of 1/20 s (a game hour is a real second).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "colony/behaviour/ActionBuild.h"
#include "colony/behaviour/ActionFactory.h"
#include "colony/behaviour/WorkBuild.h"
#include "colony/behaviour/WorkFactory.h"
#include "colony/buildings/Construction.h"
#include "colony/buildings/Factory.h"
#include "colony/buildings/Workable.h"
#include "colony/content/ItemData.h"
#include "colonists_test_support.h"

namespace Quarrow::Testing {

// Works "build" and "factory" (priority 1, range 100). Kinds: shack (3 wood, 1 game hour of work),
// workshop (free, 1 game hour; a factory of planks wanting one worker once built, 20 cargo of its
// own: a worker's full load of 10 leaves room to go on). Recipes: plank (2 wood, 0.5 game hours,
// 2 cargo), charm (needs a completed shack, 0.5 game hours). The adult carries 10 cargo and builds
// 1.25 times as fast as an unbonused builder.
inline void WriteWorkContent(testing_support::TempContent& c) {
  auto asset = [&](const std::string& path, const std::string& json) { c.Write("assets/" + path + ".json", json); };
  asset("attributes/hunger", R"({ "@type": "AttributeData", "type": "Hunger", "value_per_hour": 0 })");
  asset("attributes/thirst", R"({ "@type": "AttributeData", "type": "Thirst", "value_per_hour": 0 })");
  asset("actions/build", R"({ "@type": "ActionBuild", "id": "build" })");
  asset("actions/factory", R"({ "@type": "ActionFactory", "id": "factory" })");
  asset("works/build", R"({ "@type": "WorkBuild", "id": "build", "priority": 1, "range": 100,
      "action_build": "actions/build" })");
  asset("works/factory", R"({ "@type": "WorkFactory", "id": "factory", "priority": 1, "range": 100 })");
  asset("items/plank", R"({ "@type": "ItemData", "id": "plank", "title": "Plank", "cargo_size": 2,
      "craft_items": [ { "item": "items/wood", "quantity": 2 } ], "craft_duration": 0.5 })");
  asset("items/charm", R"({ "@type": "ItemData", "id": "charm", "title": "Charm",
      "craft_requirements": ["buildings/shack"], "craft_duration": 0.5 })");
  asset("buildings/shack", R"({ "@type": "ConstructionData", "id": "shack", "title": "Shack", "template": "Shack",
      "craft_items": [ { "item": "items/wood", "quantity": 3 } ], "craft_duration": 1 })");
  asset("buildings/workshop", R"({ "@type": "ConstructionData", "id": "workshop", "title": "Workshop",
      "template": "Workshop", "craft_duration": 1 })");
  const std::string building = R"({ "@type": "UniqueID" }, { "@type": "Selectable" }, { "@type": "Buildable" })";
  c.Write("templates/Shack.json", R"({ "name": "Shack", "components": [ )" + building + R"(,
      { "@type": "Interactable", "use_range": 1.5, "use_max": 4, "actions": ["actions/build"] },
      { "@type": "Construction", "data": "buildings/shack" } ] })");
  c.Write("templates/Workshop.json", R"({ "name": "Workshop", "components": [ )" + building + R"(,
      { "@type": "Interactable", "use_range": 1.5, "use_max": 4, "actions": ["actions/build", "actions/factory"] },
      { "@type": "Workable", "workers_max": 4, "workers": 0 },
      { "@type": "Inventory", "global": false, "cargo_max": 20 },
      { "@type": "Factory", "default_item": "items/plank", "items": ["items/plank", "items/charm"] },
      { "@type": "Construction", "data": "buildings/workshop" } ] })");
}

class WorkTest : public ColonistTest {
 protected:
  static constexpr float kFrame = 0.05f;

  void SetUp() override {
    ColonistTest::SetUp();
    WriteWorkContent(content);
    Open();
  }

  // A started site of `kind` at (x, 0, z), past its first frame.
  Construction* Site(const std::string& kind, float x, float z = 0) {
    Construction* site = Construction::Create(ConstructionData::Get(kind), glm::vec3(x, 0, z));
    if (!site) return nullptr;
    site->StartConstruct();
    world->Step(0.001f);
    return site;
  }
  // A finished workshop at (x, 0, z): a factory of planks wanting one worker.
  Factory* Workshop(float x, float z = 0) {
    Construction* site = Site("workshop", x, z);
    if (!site) return nullptr;
    site->FinishProgress();
    world->Step(0.001f);
    return site->GetComponent<Factory>();
  }
  // Frames of kFrame until `done` holds, at most `max_seconds` of them; whether it came to hold.
  bool RunUntil(const std::function<bool()>& done, float max_seconds) {
    for (float t = 0; t < max_seconds; t += kFrame) {
      if (done()) return true;
      world->Step(kFrame);
    }
    return done();
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world->Step(kFrame);
  }
  static void SetStock(const std::string& item, int quantity) {
    auto global = SaveData::Get()->GetGlobalInventory();
    global->AddItem(item, quantity - global->GetQuantity(item));
  }
  static int Count(const Inventory* inventory, const std::string& item) {
    return inventory ? inventory->CountItem(ItemData::Get(item).get()) : 0;
  }
  static std::shared_ptr<WorkBuild> BuildWork() { return WorkBasic::Get<WorkBuild>(); }
  static std::shared_ptr<WorkFactory> FactoryWork() { return WorkBasic::Get<WorkFactory>(); }
};

}  // namespace Quarrow::Testing
