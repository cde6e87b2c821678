// The headless colony run as the command line starts it (`--hours`, `--speed`, `--report`,
// `--seed`, `--save`, `--load`): its report, the same report for the same seed, and a save that
// carries on where it stopped with nothing duplicated or lost.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

#include "colony/buildings/BuildingManager.h"
#include "colony/buildings/Construction.h"
#include "colony/buildings/Gatherable.h"
#include "colony/core/UniqueID.h"
#include "colony/state/SaveSystem.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/app/Commands.h"
#include "engine/app/Runner.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "newbunker_test_support.h"

namespace Quarrow::Testing {
namespace {

class NewBunkerRun : public NewBunkerTest {
 protected:
  // One `quarrow --headless --scene NewBunker` run with these options; its exit code.
  int RunCommand(std::map<std::string, std::string> extra, const std::string& scene = "NewBunker", int frames = -1) {
    engine::RunOptions options;
    options.headless = true;
    options.scene = scene;
    options.frames = frames;
    options.extra = std::move(extra);
    return engine::RunHeadless(options);
  }
  engine::Json Report(const std::string& name) {
    std::ifstream in(ReportPath(name));
    return engine::Json::parse(in, nullptr, false);
  }
  std::string ReportPath(const std::string& name) { return Folder() + "/" + name + ".json"; }
  // A new game each time: nothing in memory, no save.
  void Forget() {
    SaveData::Unload();
    TheData::ClearRegistries();
    engine::Content::ClearCache();
  }
};

TEST_F(NewBunkerRun, ReportsTheColonyAfterTheHoursAsked) {
  ASSERT_EQ(RunCommand({{"--hours", "3"}, {"--speed", "20"}, {"--report", ReportPath("r")}}), 0);
  engine::Json r = Report("r");
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["scene"], "NewBunker");
  EXPECT_EQ(r["day"], 1);
  EXPECT_NEAR(r["day_time"].get<double>(), 9.0, 0.02) << "a new game starts at 6";
  EXPECT_TRUE(r["reached"].get<bool>());
  // 3 hours at 20 x 144 game seconds a real second, 60 frames a second.
  EXPECT_NEAR(r["frames"].get<int>(), 225, 2);
  EXPECT_GE(r["inventory"]["wood"].get<int>(), 60 - 10) << "nothing spent but the storage site's wood";
  EXPECT_GT(r["inventory"]["rock"].get<int>(), 10) << "the survivors gather";
  EXPECT_EQ(r["colonists"]["alive"], 3);
  EXPECT_EQ(r["buildings"]["by_kind"]["headquarters"]["completed"], 1);
  EXPECT_EQ(r["buildings"]["by_kind"]["storage"].value("constructing", 0) +
                r["buildings"]["by_kind"]["storage"].value("completed", 0),
            1)
      << "the site the scene begins with";
  for (const char* key : {"colonists", "works", "research", "frame_ms", "wall_seconds"})
    EXPECT_TRUE(r.contains(key)) << key;
  EXPECT_GE(r["frame_ms"]["p99"].get<double>(), r["frame_ms"]["median"].get<double>());
  EXPECT_EQ(r["world_hash"].get<std::string>().size(), 16u);

  // Options that cannot run fail before any frame, saying why.
  Forget();
  EXPECT_EQ(RunCommand({{"--hours", "0"}}), 2);
  EXPECT_EQ(RunCommand({{"--hours", "2"}, {"--speed", "fast"}}), 2);
  EXPECT_EQ(RunCommand({{"--hours", "1"}, {"--seed", "-3"}}), 2);
  EXPECT_EQ(RunCommand({{"--hours", "1"}, {"--load", "nobody"}}), 1);
  EXPECT_EQ(RunCommand({{"--hours", "1"}}, "Sandbox"), 1) << "not a colony scene";
}

TEST_F(NewBunkerRun, PlacesBuildingsAsAPlayerWouldAndTheColonistsBuildThem) {
  EXPECT_EQ(RunCommand({{"--hours", "1"}, {"--place", "castle"}}), 2);
  Forget();
  ASSERT_EQ(
      RunCommand(
          {{"--hours", "16"}, {"--speed", "20"}, {"--place", "storage,well"}, {"--report", ReportPath("r")}}),
      0);
  const engine::Json kinds = Report("r")["buildings"]["by_kind"];
  EXPECT_EQ(kinds["storage"].value("completed", 0), 2) << "the scene's own site and the one placed; " << kinds.dump();
  EXPECT_EQ(kinds["well"].value("completed", 0), 1) << kinds.dump();
}

TEST_F(NewBunkerRun, TheSameSeedGivesTheSameReport) {
  // 26 hours: long enough for the spawner to draw new trees at random places. 9 hours: the
  // survivors are out at work when it ends, where how their slow updates were staggered shows.
  auto run = [&](const std::string& seed, const std::string& hours, const std::string& name) {
    Forget();
    Clean();
    EXPECT_EQ(
        RunCommand({{"--hours", hours}, {"--speed", "40"}, {"--seed", seed}, {"--report", ReportPath(name)}}),
        0);
    return Report(name);
  };
  // Another run between the two, so the second follows something else than the first did.
  const engine::Json first = run("7", "26", "a");
  const engine::Json other = run("8", "26", "c");
  const engine::Json second = run("7", "26", "b");
  const engine::Json day_first = run("7", "9", "d");
  const engine::Json day_second = run("7", "9", "e");
  // The whole report, the hash of the world state with it: nothing a run leaves behind in the
  // process changes the next one (the ctest "colony_run_repeats" compares separate processes).
  EXPECT_EQ(WithoutWallTimes(first), WithoutWallTimes(second)) << first.dump(1) << second.dump(1);
  EXPECT_EQ(first["world_hash"], second["world_hash"]);
  EXPECT_EQ(WithoutWallTimes(day_first), WithoutWallTimes(day_second))
      << day_first.dump(1) << day_second.dump(1);
  EXPECT_EQ(first["seed"], 7);
  EXPECT_EQ(first["day"], 2);
  EXPECT_NE(first["world_hash"], other["world_hash"]) << "the seed is what decides";
}

TEST_F(NewBunkerRun, ASaveCarriesOnWhereItStopped) {
  ASSERT_EQ(RunCommand({{"--hours", "5"}, {"--speed", "20"}, {"--save", "colony"}}), 0);
  const float day_time = SaveData::Get()->day_time;
  Forget();
  ASSERT_EQ(
      RunCommand({{"--hours", "2"}, {"--speed", "20"}, {"--load", "colony"}, {"--report", ReportPath("r")}}),
      0);
  EXPECT_NEAR(Report("r")["day_time"].get<double>(), day_time + 2, 0.03);
  Forget();
  EXPECT_EQ(RunCommand({{"--hours", "1"}, {"--load", "colony"}}, "TestBuildings"), 2)
      << "a save of another scene";
}

// A damaged save whose clock is no number runs from the clock's default instead of standing still
// for good; and a run whose hours cannot all pass (a paused game) fails, saying so.
TEST_F(NewBunkerRun, AClockThatIsNoNumberReadsAsItsDefaultAndAStalledRunFails) {
  ASSERT_EQ(RunCommand({{"--hours", "1"}, {"--speed", "20"}, {"--save", "colony"}}), 0);
  SaveData::Get()->day_time = std::nanf("");
  ASSERT_TRUE(SaveSystem::SaveFile("damaged", *SaveData::Get()));
  Forget();
  {
    engine::LogCapture log;
    ASSERT_EQ(
        RunCommand({{"--hours", "2"}, {"--speed", "20"}, {"--load", "damaged"}, {"--report", ReportPath("r")}}), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "member day_time of Quarrow.SaveData is NaN; read as 6"));
  }
  const engine::Json report = Report("r");
  ASSERT_TRUE(report["day_time"].is_number()) << report.dump(1);
  EXPECT_NEAR(report["day_time"].get<double>(), 8.0, 0.03);
  EXPECT_TRUE(report["reached"].get<bool>());

  Forget();
  Open();
  TheGame::Get()->Pause();
  const engine::RunHook* hours = nullptr;
  for (const engine::RunHook& hook : engine::RunHooks())
    if (hook.option == "--hours") hours = &hook;
  ASSERT_TRUE(hours && hours->run_frames);
  engine::RunOptions options;
  options.extra = {{"--hours", "0.5"}, {"--speed", "20"}};
  testing::internal::CaptureStderr();
  EXPECT_EQ(hours->run_frames(*world, options), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("the colony's clock stood still; 0.00 of 0.50 game hours ran"), std::string::npos) << said;
}

// A save whose file is gone but whose previous generation is there loads from that, as a normal
// start does, and is the save again afterwards.
TEST_F(NewBunkerRun, LoadingASaveThatOnlyHasItsPreviousGenerationRecoversIt) {
  ASSERT_EQ(RunCommand({{"--hours", "1"}, {"--speed", "20"}, {"--save", "colony"}}), 0);
  const float day_time = SaveData::Get()->day_time;
  const std::string path = SaveSystem::GetPath("colony"), backup = SaveSystem::GetBackupPath("colony");
  ASSERT_EQ(std::rename(path.c_str(), backup.c_str()), 0);
  Forget();
  ASSERT_EQ(
      RunCommand({{"--hours", "1"}, {"--speed", "20"}, {"--load", "colony"}, {"--report", ReportPath("r")}}), 0);
  EXPECT_NEAR(Report("r")["day_time"].get<double>(), day_time + 1, 0.03);
  EXPECT_TRUE(engine::FileExists(path)) << "put back as the save";
  Forget();
  ASSERT_TRUE(engine::DeleteFile(path));
  ASSERT_TRUE(engine::DeleteFile(backup));
  EXPECT_EQ(RunCommand({{"--hours", "1"}, {"--load", "colony"}}), 1) << "nothing left to load";
}

// Right after a load, before the first frame, the world state is the one loaded: a save then
// keeps every colonist's orders and movement target.
TEST_F(NewBunkerRun, ASaveBeforeTheFirstFrameKeepsTheLoadedWorldWhole) {
  ASSERT_EQ(RunCommand({{"--hours", "3"}, {"--speed", "20"}, {"--save", "colony"}}), 0);
  std::shared_ptr<SaveData> saved = SaveSystem::LoadFile("colony");
  ASSERT_TRUE(saved);
  size_t orders = 0;
  for (const auto& [id, colonist] : saved->colonists) orders += colonist->orders.size();
  ASSERT_GT(orders, 0u) << "the survivors were at work when saved";
  Forget();
  ASSERT_EQ(RunCommand({{"--load", "colony"}, {"--save", "again"}}, "NewBunker", 0), 0);
  std::shared_ptr<SaveData> again = SaveSystem::LoadFile("again");
  ASSERT_TRUE(again);
  EXPECT_EQ(SaveDataToJson(*again)["colonists"], SaveDataToJson(*saved)["colonists"]);
  EXPECT_EQ(SaveDataToJson(*again)["characters"], SaveDataToJson(*saved)["characters"]);
}

// Save and load in the middle of things: a site half built by script, a tree half cut, the stock
// spent; every record and object comes back once, with its values.
TEST_F(NewBunkerRun, SaveAndLoadKeepEveryBuildingItemAndStock) {
  Open();
  Run(4);
  Construction* well = BuildingManager::Get()->PlaceBuilding(ConstructionData::Get("well"));
  ASSERT_TRUE(well);
  well->PayBuildCost();
  well->AddProgress(1.0f);
  Gatherable* tree = nullptr;
  for (Gatherable* g : Gatherable::GetAll())
    if (!g->construction && g->GetItem() && g->GetItem()->id == "wood") tree = g;
  ASSERT_TRUE(tree);
  tree->AddValue(-5);
  Run(2);

  auto counts = [] {
    return std::map<std::string, size_t>{{"constructions", Construction::GetAll().size()},
                                         {"gatherables", Gatherable::GetAll().size()},
                                         {"inventories", Inventory::GetAll().size()}};
  };
  const auto before = counts();
  engine::Json state = State();
  SaveAndReload();
  EXPECT_EQ(counts(), before);
  engine::Json after = State();
  for (const char* key : {"buildings", "inventories", "spawned_objects", "unique_ints", "removed_ids",
                          "hidden_ids", "tech_progress", "tech_completed", "items"})
    EXPECT_EQ(after[key], state[key]) << key;
  // The same colonists and characters; their orders restart as the player's, and the first frame
  // moved them on (newbunker_colony_test.cpp compares their needs).
  for (const char* key : {"colonists", "characters"}) {
    ASSERT_EQ(after[key].size(), state[key].size()) << key;
    for (auto it = state[key].begin(); it != state[key].end(); ++it)
      EXPECT_TRUE(after[key].contains(it.key())) << it.key();
  }
  // Timers went on for the reloaded scene's first frame.
  ASSERT_EQ(after["unique_floats"].size(), state["unique_floats"].size());
  for (auto it = state["unique_floats"].begin(); it != state["unique_floats"].end(); ++it)
    EXPECT_NEAR(after["unique_floats"].value(it.key(), -1.0), it->get<double>(), 0.01) << it.key();
  EXPECT_EQ(after["day"], state["day"]);
  EXPECT_NEAR(after["day_time"].get<double>(), state["day_time"].get<double>(), 0.01);

  // A day more, and the same things are there: the well's site is still one site, the tree one tree.
  Run(24);
  EXPECT_EQ(SaveData::Get()->buildings.size(), state["buildings"].size());
  int wells = 0;
  for (Construction* c : Construction::GetAll()) wells += c->data && c->data->id == "well";
  EXPECT_EQ(wells, 1);
}

// A tree, a rock and a bush of the scene worked down to nothing just before the save: after the
// load each is there with no stock until its removal delay ends, as without the save.
TEST_F(NewBunkerRun, AResourceExhaustedJustBeforeASaveIsRemovedOnItsScheduleAfterTheLoad) {
  Open();
  std::vector<std::string> ids;
  for (const std::string prefix : {"Tree", "Rock", "Bush"}) {
    Gatherable* found = nullptr;
    for (Gatherable* g : Gatherable::GetAll())
      if (!found && !g->construction && g->IsAlive() && g->gameObject().name().starts_with(prefix)) found = g;
    ASSERT_TRUE(found) << prefix;
    ids.push_back(found->GetComponent<UniqueID>()->uid);
    found->AddValue(-found->GetValue());
  }
  auto alive = [&ids] {
    std::vector<std::string> out;
    for (const std::string& id : ids)
      if (engine::GameObject* o = UniqueID::GetByID(id)) {
        const Gatherable* g = o->GetComponent<Gatherable>();
        EXPECT_TRUE(g && g->GetValue() <= 0 && !g->IsAlive() && !g->CanHarvest()) << id;
        out.push_back(id);
      }
    return out;
  };
  auto step = [this](float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) world->Step(1.0f / 60.0f);
  };
  step(0.2f);
  ASSERT_EQ(alive(), ids);
  SaveAndReload();
  EXPECT_EQ(alive(), ids) << "each still there, as it was saved";
  step(0.1f);
  EXPECT_EQ(alive(), ids);
  step(0.3f);
  EXPECT_TRUE(alive().empty()) << "gone once the delay left at the save is over";
  SaveAndReload();
  EXPECT_TRUE(alive().empty());
}

}  // namespace
}  // namespace Quarrow::Testing
