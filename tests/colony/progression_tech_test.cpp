// Research over the colony's clock, what completed technologies unlock, and the bonuses they sum.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colony/content/ConstructionData.h"
#include "colony/core/TheGame.h"
#include "colony/progression/TechData.h"
#include "colony/progression/TechManager.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/core/Log.h"
#include "world_test_support.h"

namespace Quarrow::Testing {
namespace {

// Gives each test its own content folder with six technologies and one building that needs one of
// them, a new save and an empty world. Colony() then adds the running services.
class TechTest : public SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    // The asset files have to be on disk before LoadAllRegistries reads them, so all writing comes
    // first.
    WriteWorldContent(content);
    // Writes one technology asset. The fields argument is pasted as raw JSON after the id, so it
    // must be a list of members without a trailing comma.
    auto tech = [&](const std::string& name, const std::string& fields) {
      content.Write("assets/techs/" + name + ".json", R"({ "@type": "TechData", "id": ")" + name + "\", " + fields + " }");
    };
    tech("tools", R"("title": "Tools", "craft_duration": 3, "craft_items": [ { "item": "items/wood", "quantity": 5 } ])");
    tech("masonry", R"("title": "Masonry", "craft_requirements": ["techs/tools"])");
    // The three ColonySize values are exact in binary floating point, so sums such as 2.5 are true
    // ties when they are rounded.
    tech("tents", R"("title": "Tents", "effect": "ColonySize", "value": 2.5)");
    tech("bunks", R"("title": "Bunks", "effect": "ColonySize", "value": 1)");
    tech("cots", R"("title": "Cots", "effect": "ColonySize", "value": 0.5)");
    // The only technology here limited to a receiver group and a target group.
    tech("axes", R"("title": "Axes", "effect": "GatherSpeed", "value": 0.25,
        "tech_receiver": ["groups/workers"], "tech_target": ["groups/resources"])");
    content.Write("assets/buildings/forge.json", R"({ "@type": "ConstructionData", "id": "forge", "title": "Forge",
        "craft_requirements": ["techs/tools"] })");
    test_support::LoadAllRegistries();
    SaveData::NewGame("tech_test");
    // Raises the cap on a frame's time, so that one Step(37) counts as 37 seconds instead of being
    // cut short.
    world.time().maximum_delta_time = 1000;
  }
  void TearDown() override {
    // The registries are reached through static lookups, so what is left in them would still be
    // found by the next test.
    test_support::ClearRegistries();
    SaveFolderTest::TearDown();
  }

  // The colony's clock, its stock holding `wood`, and the research service, all started.
  TechManager* Colony(int wood) {
    world.CreateObject("TheGame")->AddComponent<TheGame>();
    world.CreateObject("Stock")->AddComponent<Inventory>();
    SaveData::Get()->GetGlobalInventory()->AddItem("wood", wood);
    TechManager* manager = world.CreateObject("TechManager")->AddComponent<TechManager>();
    // One short frame lets the new components start. It comes before any research does, so it adds
    // nothing to the progress measured later.
    world.Step(0.01f);
    return manager;
  }
  // The raw pointer does not keep the asset alive; it relies on the loaded registry, so it must
  // not be used after TearDown.
  static const TechData* Tech(const std::string& id) { return TechData::Get(id).get(); }
  static int Wood() { return SaveData::Get()->GetGlobalInventory()->GetQuantity("wood"); }

  testing_support::TempContent content;
  // Declared after the content folder and therefore destroyed before it.
  engine::World world;
};

TEST_F(TechTest, ResearchIsPaidOnceAndRunsWithTheColonysClockOnly) {
  // 12 wood would cover the cost of 5 twice, so a second payment would show as 2 left instead of
  // 7.
  TechManager* techs = Colony(12);
  TheGame* game = TheGame::Get();
  const TechData* tools = Tech("tools");
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(TechManager::Get(), techs);
  EXPECT_TRUE(techs->CanBeResearched(tools));

  // A double tap pays once.
  EXPECT_TRUE(techs->ResearchTech(tools));
  EXPECT_FALSE(techs->ResearchTech(tools));
  EXPECT_EQ(Wood(), 7);
  EXPECT_TRUE(techs->IsTechResearch(tools));
  EXPECT_TRUE(techs->IsTechStarted(tools));
  EXPECT_EQ(techs->GetTechProgress(tools), 0.0f);

  // 0.04 game hours a second; 37 s are 1.48 hours.
  world.Step(37);
  EXPECT_NEAR(techs->GetTechProgress(tools), 1.48f, 1e-3f);
  // The percent is a fraction of the duration: 1.48 of 3 hours gives about 0.49, not 49.
  EXPECT_NEAR(techs->GetTechProgressPercent(tools), 1.48f / 3, 1e-3f);
  EXPECT_FALSE(techs->StartTechResearch(tools)) << "running: keeps its progress";
  EXPECT_NEAR(techs->GetTechProgress(tools), 1.48f, 1e-3f);

  // Nothing advances while the game is paused, in any of its ways.
  const float before = techs->GetTechProgress(tools);
  // The pause, the script pause and a speed of 0 are tried one after another. Each step would add
  // 1.48 hours if its stop failed, and the comparison afterwards is exact.
  game->Pause();
  world.Step(37);
  game->Unpause();
  game->PauseScript();
  world.Step(37);
  game->UnpauseScript();
  game->SetGameSpeedMultiplier(0);
  world.Step(37);
  game->SetGameSpeedMultiplier(1);
  EXPECT_EQ(techs->GetTechProgress(tools), before);

  // Completed once its duration has passed: the entry goes, the level is 1.
  world.Step(37);
  EXPECT_FALSE(techs->IsTechCompleted(tools)) << "2.96 hours";
  // Two more seconds add 0.08 hours, which makes 3.04 and passes the duration of 3.
  world.Step(2);
  EXPECT_TRUE(techs->IsTechCompleted(tools));
  EXPECT_FALSE(techs->IsTechResearch(tools));
  // A running research is an entry in the save's progress, a completed one a level there;
  // completing swaps the first for the second.
  EXPECT_FALSE(SaveData::Get()->HasTechProgress("tools"));
  EXPECT_EQ(SaveData::Get()->GetTechLevel("tools"), 1);

  // Completed: nothing starts, nothing is paid, nothing is cancelled.
  EXPECT_FALSE(techs->ResearchTech(tools));
  EXPECT_FALSE(techs->StartTechResearch(tools));
  techs->CancelTechResearch(tools);
  EXPECT_TRUE(techs->IsTechCompleted(tools));
  EXPECT_EQ(Wood(), 7);
}

TEST_F(TechTest, CancelKeepsThePaymentAndCompletingClearsTheProgress) {
  // Exactly one payment, so the stock is empty after the first research and a refund would show.
  TechManager* techs = Colony(5);
  const TechData* tools = Tech("tools");
  ASSERT_TRUE(techs->ResearchTech(tools));
  EXPECT_EQ(Wood(), 0);
  EXPECT_FALSE(techs->CanBeResearched(tools)) << "the cost is no longer held";
  techs->CancelTechResearch(tools);
  EXPECT_FALSE(techs->IsTechStarted(tools));
  EXPECT_EQ(Wood(), 0) << "not refunded";

  // A narrative effect completes a running research.
  ASSERT_TRUE(techs->StartTechResearch(tools));
  // The start above succeeded with no wood left: paying belongs to ResearchTech, not to
  // StartTechResearch. These 10 seconds are 0.4 of 3 hours, so only the CompleteTech call can
  // finish it.
  world.Step(10);
  techs->CompleteTech(tools);
  EXPECT_TRUE(techs->IsTechCompleted(tools));
  EXPECT_FALSE(techs->IsTechResearch(tools));
}

TEST_F(TechTest, ARequirementStaysLockedUntilItsTechnologyIsResearched) {
  TechManager* techs = Colony(0);
  auto forge = ConstructionData::Get("forge");
  ASSERT_NE(forge, nullptr);
  const TechData* masonry = Tech("masonry");
  // HasRequirements is true when the requirements are met, not when there are some; both items
  // here need tools and answer false.
  EXPECT_FALSE(forge->HasRequirements());
  EXPECT_FALSE(masonry->HasRequirements());
  EXPECT_FALSE(techs->CanBeResearched(masonry));
  EXPECT_FALSE(techs->ResearchTech(masonry));
  EXPECT_FALSE(techs->IsTechStarted(masonry));

  // Started without paying, since this colony holds no wood.
  ASSERT_TRUE(techs->StartTechResearch(Tech("tools")));
  EXPECT_FALSE(forge->HasRequirements()) << "running is not completed";

  techs->CompleteTech(Tech("tools"));
  EXPECT_TRUE(forge->HasRequirements());
  EXPECT_TRUE(techs->CanBeResearched(masonry));
  EXPECT_TRUE(techs->ResearchTech(masonry)) << "free of cost";

  // The answer comes from the world state: a scene without the research service asks the same.
  engine::World other;
  EXPECT_TRUE(forge->HasRequirements());
}

TEST_F(TechTest, BonusesSumAsFloatAndRoundHalfToEven) {
  TechManager* techs = Colony(0);
  struct Case {
    std::vector<std::string> completed;
    float sum;
    int rounded;
  };
  // Ties go to the even neighbour: 2.5 becomes 2 while 3.5 becomes 4. Rounding half up would give
  // 3 for the first, and cutting off the fraction 3 for the second.
  const Case cases[] = {
      {{}, 0, 0},
      {{"tents"}, 2.5f, 2},
      {{"tents", "bunks"}, 3.5f, 4},
      {{"cots"}, 0.5f, 0},
      {{"cots", "bunks"}, 1.5f, 2},
      {{"tents", "axes"}, 2.5f, 2},  // another bonus type adds nothing
  };
  for (const Case& c : cases) {
    // Completed technologies live in the save, so they are cleared here; otherwise the sums would
    // grow from case to case.
    SaveData::Get()->tech_completed = Dictionary<std::string, int>();
    for (const std::string& id : c.completed) techs->CompleteTech(Tech(id));
    EXPECT_FLOAT_EQ(techs->GetTechBonus(BonusType::ColonySize, nullptr, nullptr, nullptr), c.sum) << c.completed.size();
    EXPECT_EQ(techs->GetTechBonusInt(BonusType::ColonySize, nullptr, nullptr, nullptr), c.rounded) << c.sum;
  }

  // Ids that name no loaded technology, or a level of 0, count for nothing.
  SaveData::Get()->tech_completed = Dictionary<std::string, int>();
  // Written straight into the save, because the manager's CompleteTech takes a loaded technology
  // and "gone" has none. If level 0 counted, tents would add 2.5.
  SaveData::Get()->CompleteTech("gone", 1);
  SaveData::Get()->CompleteTech("tents", 0);
  EXPECT_EQ(techs->GetTechBonus(BonusType::ColonySize, nullptr, nullptr, nullptr), 0.0f);
}

TEST_F(TechTest, ABonusReachesOnlyItsReceiversAndTargets) {
  TechManager* techs = Colony(0);
  techs->CompleteTech(Tech("axes"));
  // The cast gives null when the asset is not a GroupData.
  auto group = [](const std::string& path) {
    return std::dynamic_pointer_cast<GroupData>(engine::Content::LoadAsset(path));
  };
  auto selectable = [&](const std::string& name, const std::string& group_path) {
    engine::GameObject* o = world.CreateObject(name);
    // The object stays inactive until both components and the groups are in place, so it is not
    // activated half set up.
    o->SetActive(false);
    Selectable* s = o->AddComponent<Selectable>();
    o->AddComponent<Interactable>();
    if (!group_path.empty()) s->groups = {group(group_path)};
    o->SetActive(true);
    return s;
  };
  Selectable* worker = selectable("Worker", "groups/workers");
  Selectable* idler = selectable("Idler", "");
  Interactable* tree = selectable("Tree", "groups/resources")->GetInteractable();
  Interactable* rock = selectable("Rock", "")->GetInteractable();
  const CraftData* wood = ItemData::Get("wood").get();  // in the resources group
  const CraftData* scrap = ItemData::Get("scrap").get();

  struct Case {
    const char* what;
    const Selectable* receiver;
    const Interactable* target;
    const CraftData* itarget;
    float bonus;
  };
  // A null receiver or a null target does not block the bonus, but a given one outside the group
  // does. For the target, either the object or the item may match: the rock alone gives 0, the
  // rock with wood 0.25.
  const Case cases[] = {
      {"no receiver, no target", nullptr, nullptr, nullptr, 0.25f},
      {"a worker, no target", worker, nullptr, nullptr, 0.25f},
      {"not a worker", idler, nullptr, nullptr, 0},
      {"a resource", worker, tree, nullptr, 0.25f},
      {"not a resource", worker, rock, nullptr, 0},
      {"not a resource, but its item is", worker, rock, wood, 0.25f},
      {"neither", worker, rock, scrap, 0},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(techs->GetTechBonus(BonusType::GatherSpeed, c.receiver, c.target, c.itarget), c.bonus) << c.what;
}

TEST_F(TechTest, ARunningResearchOfAnUnknownTechnologyIsKeptAndSkipped) {
  TechManager* techs = Colony(0);
  SaveData* save = SaveData::Get();
  // An id that no loaded technology has, as a save may carry when its content has changed.
  save->SetTechProgress("removed_tech", 0.5f);
  // Tools is not completed, yet masonry starts: StartTechResearch does not check requirements.
  ASSERT_TRUE(techs->StartTechResearch(Tech("masonry")));  // duration 1: 25 s
  engine::LogCapture log;
  world.Step(10);
  world.Step(10);
  // The two frames add 0.4 hours each. The unknown entry is passed over in both, without advancing
  // and without stopping masonry, and only one warning is logged.
  EXPECT_NEAR(techs->GetTechProgress(Tech("masonry")), 0.8f, 1e-3f);
  EXPECT_EQ(save->GetTechProgress("removed_tech"), 0.5f);
  EXPECT_TRUE(save->HasTechProgress("removed_tech"));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << "reported once";
  // This third frame brings masonry to 1.2 hours, past its duration of 1.
  world.Step(10);
  EXPECT_TRUE(techs->IsTechCompleted(Tech("masonry")));
  EXPECT_TRUE(save->HasTechProgress("removed_tech"));
}

}  // namespace
}  // namespace Quarrow::Testing
