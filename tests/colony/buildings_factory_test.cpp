// Factories: production at the automatic rate and with workers, completion at the duration, the
// stop when a condition fails, the population cap and the panel's warning line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings_production_test_support.h"
#include "colony/buildings/Workable.h"
#include "colony/core/TheGame.h"

namespace Quarrow::Testing {
namespace {

// Works at a factory every frame as a colonist with a factory bonus does. Kept apart from a
// colonist so that each row sets the bonus exactly and nothing but the factory adds it up.
class Worker : public engine::Component {
 public:
  engine::Ref<Factory> factory;
  float bonus = 0;
  void OnUpdate() override {
    if (Factory* f = factory.get()) f->AddWorkerProgress(TheGame::Get()->GetGameTimeSpeed() * (1 + bonus));
  }
};

class FactoryTest : public ProductionTest {};

TEST_F(FactoryTest, ProgressFollowsTheAutomaticRateAndTheWorkers) {
  struct Case {
    const char* name;
    float auto_speed;
    std::vector<float> worker_bonuses;
    float hours_per_hour;  // progress per game hour
  };
  const std::vector<Case> cases = {
      {"no rate, no worker", 0, {}, 0},
      {"automatic rate 1", 1, {}, 1},
      {"one worker with a bonus of 0.5", 0, {0.5f}, 1.5f},
      {"automatic rate and two workers add up", 1, {0, 0.5f}, 3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetStock("wood", 40);
    Factory* factory = MakeFactory("plank", c.auto_speed);
    for (float bonus : c.worker_bonuses) {
      Worker* worker = world->CreateObject("Worker")->AddComponent<Worker>();
      worker->factory.Reset(factory);
      worker->bonus = bonus;
    }
    world->Step(0.01f);  // the workers' first frame
    factory->SetProgress(0);
    // A quarter of a game hour, in frames short enough that no cycle ends.
    const float frame = 0.25f / HoursPerSecond() / 10;
    for (int i = 0; i < 10; ++i) world->Step(frame);
    EXPECT_NEAR(factory->GetProgress(), 0.25f * c.hours_per_hour, 1e-3f);
    for (Worker* w : world->FindObjectsOfType<Worker>()) world->DestroyImmediate(&w->gameObject());
    world->DestroyImmediate(&factory->gameObject());
  }
}

TEST_F(FactoryTest, ACycleCompletesAtExactlyTheDurationAndTakesItsCost) {
  SetStock("wood", 10);
  Factory* factory = MakeFactory("plank", 0);
  factory->item_quantity = 2;
  factory->SetProgress(1.999f);
  world->Step(0.01f);
  EXPECT_EQ(factory->GetInventory()->CountItem(ItemData::Get("plank").get()), 0) << "short of the duration";
  factory->SetProgress(2.0f);  // the recipe's craft_duration exactly
  world->Step(0.01f);
  EXPECT_EQ(factory->GetProgress(), 0);
  EXPECT_EQ(factory->GetInventory()->CountItem(ItemData::Get("plank").get()), 2);
  EXPECT_EQ(Stock("wood"), 6) << "cost x item_quantity";

  // Automatic rate 1 and a 2-hour recipe: done after 2 game hours, not before.
  factory->auto_work_speed = 1;
  factory->item_quantity = 1;
  const float second = 1.0f;
  int frames = 0;
  while (factory->GetInventory()->CountItem(ItemData::Get("plank").get()) == 2 && frames < 1000) {
    world->Step(second);
    ++frames;
  }
  EXPECT_NEAR(frames * HoursPerSecond(), 2.0f, HoursPerSecond() * 1.01f);
}

TEST_F(FactoryTest, ProgressIsLostInTheFrameAResourceGoesMissing) {
  SetStock("wood", 3);
  Factory* factory = MakeFactory("plank", 1);
  factory->SetProgress(1.5f);
  world->Step(0.1f);
  EXPECT_GT(factory->GetProgress(), 1.5f);
  SetStock("wood", 1);  // the cycle needs 2
  world->Step(0.1f);
  EXPECT_EQ(factory->GetProgress(), 0);
  EXPECT_EQ(SaveData::Get()->GetCustomFloat(factory->GetComponent<UniqueID>()->uid + "_progress"), 0) << "persisted";
  // Workers cannot add while it cannot produce.
  factory->AddWorkerProgress(1);
  EXPECT_EQ(factory->GetProgress(), 0);
}

TEST_F(FactoryTest, APopulationAtItsMaximumStopsColonistAndGroupRecipesOnly) {
  SetStock("wood", 40);
  AddHouse(2);
  AddColonists(2);
  Factory* factory = MakeFactory("settler", 1);
  EXPECT_TRUE(factory->IsPopCap());
  EXPECT_FALSE(factory->CanProduce());
  factory->SelectItem(CraftData::Get("crew"));
  EXPECT_TRUE(factory->IsPopCap());
  factory->SelectItem(CraftData::Get("plank"));
  EXPECT_FALSE(factory->IsPopCap());
  EXPECT_TRUE(factory->CanProduce());

  // One more place: the colonist recipe runs again.
  AddHouse(1);
  factory->SelectItem(CraftData::Get("settler"));
  EXPECT_FALSE(factory->IsPopCap());
  EXPECT_TRUE(factory->CanProduce());
  EXPECT_EQ(House::CountMaxPopulation(), 3);
  EXPECT_EQ(House::CountPopulation(), 2);
}

TEST_F(FactoryTest, TheWarningIsTheLastConditionThatHolds) {
  struct Case {
    const char* name;
    const char* recipe;
    float auto_speed;
    int wood;
    int colonists;  // one house of 1
    int item_quantity;
    std::string warning;
  };
  const std::vector<Case> cases = {
      {"producing", "plank", 1, 40, 0, 1, ""},
      {"no worker and no rate", "plank", 0, 40, 0, 1, "No Worker Assigned"},
      {"missing resources win over no worker", "plank", 0, 0, 0, 1, "Missing Resources"},
      // The cycle needs 2 x 2 wood: 3 is enough for one unit but not for what production takes.
      {"resources counted as production needs them", "plank", 1, 3, 0, 2, "Missing Resources"},
      {"population limit wins over missing resources", "settler", 1, 0, 1, 1, "Population limit reached"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetStock("wood", c.wood);
    House* house = AddHouse(1);
    AddColonists(c.colonists);
    Factory* factory = MakeFactory(c.recipe, c.auto_speed);
    factory->item_quantity = c.item_quantity;
    EXPECT_EQ(factory->GetWarning(), c.warning);
    factory->UnselectItem();
    EXPECT_EQ(factory->GetWarning(), "") << "no recipe, no warning";
    RemoveColonists();
    world->DestroyImmediate(&house->gameObject());
    world->DestroyImmediate(&factory->gameObject());
  }
}

TEST_F(FactoryTest, AnUnfinishedBuildingAndAFullInventoryStopProduction) {
  SetStock("wood", 40);
  Factory* factory = MakeFactory("plank", 1);
  factory->GetInventory()->AddItem(ItemData::Get("wood").get(), 9);  // 1 cargo left, a plank takes 2
  EXPECT_FALSE(factory->CanProduce());
  factory->GetInventory()->AddItem(ItemData::Get("wood").get(), -9);
  EXPECT_TRUE(factory->CanProduce());

  // A factory that is a building waits for it to be finished.
  Construction* site = Manager().PlaceBuilding(Kind("store"));
  ASSERT_TRUE(site);
  Factory* on_site = site->gameObject().AddComponent<Factory>();
  on_site->default_item = CraftData::Get("coin");
  world->Step(0.01f);
  EXPECT_FALSE(on_site->IsValid());
  BuildToTheEnd(site);
  EXPECT_TRUE(on_site->IsValid());
}

TEST_F(FactoryTest, SelectionAndProgressSurviveAReload) {
  SetStock("wood", 40);
  auto make = [&] {
    engine::GameObject* made = Site("Workshop", {0, 0, 30}, "Workshop_uid");
    made->AddComponent<Inventory>()->global = false;  // room for the planks
    return made;
  };
  engine::GameObject* object = make();
  Factory* factory = object->AddComponent<Factory>();
  factory->default_item = CraftData::Get("settler");
  world->Step(0.01f);
  factory->SelectItem(CraftData::Get("plank"));
  factory->SetProgress(0.75f);
  world->Step(0.01f);
  auto* save = SaveData::Get();
  EXPECT_EQ(save->GetCustomString("Workshop_uid_selection"), "plank");

  // What a new start of the same object reads back.
  world->DestroyImmediate(object);
  object = make();
  factory = object->AddComponent<Factory>();
  factory->default_item = CraftData::Get("settler");
  world->Step(0.01f);
  ASSERT_TRUE(factory->GetSelected());
  EXPECT_EQ(factory->GetSelected()->id, "plank");
  EXPECT_NEAR(factory->GetProgress(), 0.75f, 0.01f);

  // The player's unselecting is a choice too: no recipe comes back as no recipe, not the default.
  factory->UnselectItem();
  world->Step(0.01f);
  ASSERT_TRUE(save->HasCustomString("Workshop_uid_selection"));
  EXPECT_EQ(save->GetCustomString("Workshop_uid_selection"), "");
  world->DestroyImmediate(object);
  object = make();
  factory = object->AddComponent<Factory>();
  factory->default_item = CraftData::Get("settler");
  world->Step(0.01f);
  EXPECT_FALSE(factory->GetSelected()) << factory->GetSelected()->id;

  // A stored recipe that no longer exists leaves the default.
  save->SetCustomString("Workshop_uid_selection", "gone");
  world->DestroyImmediate(object);
  object = make();
  factory = object->AddComponent<Factory>();
  factory->default_item = CraftData::Get("settler");
  world->Step(0.01f);
  ASSERT_TRUE(factory->GetSelected());
  EXPECT_EQ(factory->GetSelected()->id, "settler");
}

TEST_F(FactoryTest, TheFullNoticeAndTheTransferToTheGlobalStock) {
  SetStock("wood", 40);
  Factory* factory = MakeFactory("plank", 0);
  std::vector<bool> notices;
  factory->onInventoryFull.Add([&](bool full) { notices.push_back(full); });
  factory->GetInventory()->AddItem(ItemData::Get("plank").get(), 5);
  factory->TransferInventoryToGlobal();
  EXPECT_EQ(notices, (std::vector<bool>{true, false}));
  EXPECT_EQ(Stock("plank"), 5);
  EXPECT_TRUE(factory->GetInventory()->IsEmpty());
}

TEST_F(FactoryTest, WorkIsOfferedWhereFewerCharactersComeThanAreWanted) {
  SetStock("wood", 40);
  Factory* near = MakeFactory("plank", 0);
  Factory* far = MakeFactory("plank", 0);
  far->transform().SetPosition({0, 0, 60});
  EXPECT_EQ(Factory::GetNearestUnassigned({0, 0, 0}, 1000), nullptr) << "no worker wanted";
  near->SetWorkerAmount(1);
  far->SetWorkerAmount(2);
  EXPECT_EQ(SaveData::Get()->GetCustomInt(near->GetComponent<UniqueID>()->uid + "_workers"), 1);
  EXPECT_EQ(Factory::GetNearestUnassigned({0, 0, 0}, 1000), near);
  EXPECT_EQ(Factory::GetNearestUnassigned({0, 0, 0}, 30), nullptr) << "range is strict";

  // A character heading for the near one fills it; the far one still wants one more.
  Colonist* worker = AddColonist({0, 0, 20});
  worker->GetCharacter()->MoveToTarget(near->GetInteractable(), true);
  EXPECT_EQ(near->CountAssignedWorkers(), 1);
  EXPECT_EQ(near->GetWarning(), "") << "someone is coming";
  EXPECT_EQ(Factory::GetNearestUnassigned({0, 0, 0}, 1000), far);
  // Nor is work offered where nothing can be made.
  SetStock("wood", 0);
  EXPECT_EQ(Factory::GetNearestUnassigned({0, 0, 0}, 1000), nullptr);
  // A worker that dies holds no place.
  world->DestroyImmediate(&worker->gameObject());
  EXPECT_EQ(near->CountAssignedWorkers(), 0);
}

TEST_F(FactoryTest, AFactoryThatIsAWorkSiteKeepsItsWorkersThere) {
  Factory* factory = MakeFactory("plank", 0);
  Workable* site = factory->gameObject().AddComponent<Workable>();
  site->workers_max = 3;
  factory->SetWorkerAmount(9);
  EXPECT_EQ(site->GetWorkerAmount(), 3) << "the site's maximum holds";
  EXPECT_EQ(factory->GetWorkerAmount(), 3);
  site->SetWorkerAmount(1);
  EXPECT_EQ(factory->GetWorkerAmount(), 1) << "one count, read from the site";
}

}  // namespace
}  // namespace Quarrow::Testing
