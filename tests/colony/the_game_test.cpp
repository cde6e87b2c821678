// The colony controller: the day clock, the start sequence, scene changes, and the save, load and
// new-game entry points, in scenes made for each test.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "colony/core/ColonyKinds.h"
#include "colony/core/GameData.h"
#include "colony/core/SceneNav.h"
#include "colony/core/ScreenFader.h"
#include "colony/core/TheAudio.h"
#include "colony/core/TheData.h"
#include "colony/core/TheGame.h"
#include "engine/app/Commands.h"
#include "engine/app/Runner.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "save_test_support.h"
#include "sound_test_support.h"
#include "support/temp_content.h"

namespace Quarrow {
namespace {

using Strings = std::vector<std::string>;

// A JSON array, because SetUp pastes it straight after the "objects" key. The data path of TheData
// is the file that WriteGameData writes under assets/, so that file has to exist before a scene
// with these objects is loaded.
const char* kControllers = R"([
  { "name": "TheGame", "components": [ { "@type": "TheGame" } ] },
  { "name": "TheData", "components": [ { "@type": "TheData", "data": "colony/GameData" } ] } ])";

// Gives each test its own content folder: two scenes that hold the controllers, and "Other", which
// has no TheGame, so no clock runs there and nothing can be saved through it.
class TheGameTest : public Testing::SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    ResetHooks();
    // 144 game seconds pass per real second, which is 144 / 3600 = 0.04 hours. That is the 0.04f
    // in the expected times below.
    WriteGameData(144, "[]");
    for (const char* scene : {"ColonyTest", "NewBunker"})
      content.Write(std::string("scenes/") + scene + ".json", std::string(R"({ "objects": )") + kControllers + "}");
    content.Write("scenes/Other.json", R"({ "objects": [ { "name": "Nothing" } ] })");
  }
  void TearDown() override {
    ResetHooks();
    SaveFolderTest::TearDown();
  }
  // These two hooks are static and outlive every world, so they are emptied both before and after
  // each test. A handler left behind would run in a later test with references to locals that are
  // gone.
  static void ResetHooks() {
    TheGame::afterLoad->Clear();
    TheGame::afterNewGame->Clear();
  }
  // Replaces the file written by SetUp, so a test that wants other values calls this before Open.
  // The playlist is inserted as raw JSON and must be a whole array, such as "[]".
  void WriteGameData(float speed, const std::string& playlist) {
    content.Write("assets/colony/GameData.json", R"({ "@type": "GameData", "game_speed": )" + std::to_string(speed) +
                                                     R"(, "music_playlist": )" + playlist + "}");
  }
  // Loads `scene` in `world`; its creation steps have run, its first frame has not.
  TheGame* Open(engine::World& world, const std::string& scene = "ColonyTest") {
    world.time().maximum_delta_time = 100;  // frames as long as a test wants
    // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and so cannot
    // stand in a function that returns one.
    EXPECT_TRUE(world.LoadSceneNow(scene));
    return TheGame::Get();
  }

  testing_support::TempContent content;
};

// The black screen panel's stand-in.
class TestFader : public engine::Component, public ScreenFader {
 public:
  // Borrowed from the test, which must set it before the first fade, since FadeToBlack writes
  // through it unchecked.
  int* fades = nullptr;
  void FadeToBlack() override { ++*fades; }
};

// Each case measures one frame from a known state. The comparisons are exact, so the expected
// values are written as the same float operations the clock performs.
TEST_F(TheGameTest, ClockAdvancesInFloatsAndTurnsTheDayAtMidnight) {
  struct Case {
    const char* what;
    float start;
    float multiplier;
    bool paused, script;
    float dt;
    int days_passed;
    float expected;  // day_time after the frame, computed as the clock does, in floats
    bool runs;       // game and play time advance
  };
  // At speed 1, 23.99 + 0.04 = 24.03 turns the day and restarts it at 0, not at 0.03. At speed 10,
  // two seconds from 23.5 reach 24.3, and again the remainder is dropped. From 23.95 the same
  // second stops at 23.99 and the day stays.
  const Case cases[] = {
      {"a plain frame", 6.0f, 1, false, false, 0.5f, 0, 6.0f + 0.04f * 0.5f, true},
      {"double speed", 12.0f, 2, false, false, 0.25f, 0, 12.0f + 0.08f * 0.25f, true},
      {"midnight", 23.99f, 1, false, false, 1.0f, 1, 0.0f, true},
      {"hours past midnight are dropped", 23.5f, 10, false, false, 2.0f, 1, 0.0f, true},
      {"just before midnight", 23.95f, 1, false, false, 1.0f, 0, 23.95f + 0.04f, true},
      {"speed 0", 10.0f, 0, false, false, 1.0f, 0, 10.0f, false},
      {"speed below 0.001", 10.0f, 0.0009f, false, false, 1.0f, 0, 10.0f, false},
      {"paused by the player", 10.0f, 1, true, false, 1.0f, 0, 10.0f, false},
      {"paused by an event", 10.0f, 1, false, true, 1.0f, 0, 10.0f, false},
  };
  for (const Case& c : cases) {
    // World state survives the engine world, so without this the second case would start as a
    // loaded game carrying the values of the first.
    SaveData::Unload();
    engine::World world;
    TheGame* game = Open(world);
    ASSERT_TRUE(game) << c.what;
    // Has to come before the values are set below, because the first frame decides which world
    // state is in use and also moves its clock.
    world.Step(0.001f);  // the start sequence
    int new_days = 0;
    game->onNewDay.Add([&] { ++new_days; });
    SaveData* w = SaveData::Get();
    // day and prev_day are set together, the way a load leaves them, so that the only new day
    // counted is one turned by the measured frame.
    w->day = 3;
    game->prev_day = 3;
    w->day_time = c.start;
    w->play_time = 50;
    game->SetGameSpeedMultiplier(c.multiplier);
    game->paused = c.paused;
    game->paused_gameplay = c.script;
    world.Step(c.dt);
    EXPECT_EQ(w->day, 3 + c.days_passed) << c.what;
    EXPECT_EQ(w->day_time, c.expected) << c.what;
    // Play time counts real seconds and ignores the multiplier: a quarter second at double speed
    // gives 50.25, not 50.5.
    EXPECT_EQ(w->play_time, c.runs ? 50.0f + c.dt : 50.0f) << c.what;
    EXPECT_EQ(new_days, c.days_passed) << c.what;
    // Three separate causes count as paused: the player's flag, the script's flag, and a
    // multiplier below 0.001.
    EXPECT_EQ(game->IsPaused(), !c.runs) << c.what;
    if (c.runs) {
      EXPECT_EQ(game->GetGameTimeSpeedPerHour(), c.multiplier * 144.0f) << c.what;
      EXPECT_EQ(game->GetGameTimeSpeed(), c.multiplier * 144.0f / 3600.0f) << c.what;
    }
    // A speed near zero stops the clock by itself and must not set the player's pause flag, or
    // raising the speed again would leave the game paused.
    if (c.multiplier < 0.001f) {
      EXPECT_FALSE(game->paused) << c.what;
    }
  }
}

TEST_F(TheGameTest, ClockUsesTheAuthoredGameSpeed) {
  WriteGameData(72, "[]");
  engine::World world;
  TheGame* game = Open(world);
  world.Step(0.5f);
  EXPECT_EQ(game->GetGameTimeSpeed(), 72.0f / 3600.0f);
  // 72 / 3600 = 0.02 hours per second, so half a second gives 6.01. The start sequence and the
  // clock both run in this first frame.
  EXPECT_EQ(SaveData::Get()->day_time, 6.0f + (72.0f / 3600.0f) * 0.5f);
}

TEST_F(TheGameTest, NightTimestampAndPauses) {
  engine::World world;
  TheGame* game = Open(world);
  world.Step(0.01f);
  SaveData* w = SaveData::Get();
  // Night is before 6 and from 18 on: 6 itself is day, 18 itself is night.
  const std::pair<float, bool> nights[] = {{0, true}, {5.99f, true}, {6, false}, {17.99f, false}, {18, true}, {23.9f, true}};
  for (auto [hour, night] : nights) {
    w->day_time = hour;
    EXPECT_EQ(game->IsNight(), night) << hour;
  }
  w->day = 5;
  w->day_time = 7.5f;
  // Hours counted as day * 24 + day_time, here 5 * 24 + 7.5. Day 1 therefore begins at 24, not at
  // 0.
  EXPECT_EQ(game->GetTimestamp(), 127.5f);
  game->Pause();
  EXPECT_TRUE(game->IsPaused());
  // Clears the player's pause first, so that the next IsPaused can be true only through the
  // script's own flag.
  game->Unpause();
  game->PauseScript();
  EXPECT_TRUE(game->IsPaused());
  game->UnpauseScript();
  EXPECT_FALSE(game->IsPaused());
}

TEST_F(TheGameTest, FirstLaunchStartsANewWorldUnderPlayer) {
  engine::World world;
  TheGame* game = Open(world);
  ASSERT_TRUE(game);
  Strings calls;
  // Handlers go in between Open and the first Step, because the start events fire during the first
  // frame.
  game->onStart.Add([&] { calls.push_back("start"); });
  game->onStartNewGame.Add([&] { calls.push_back("new"); });
  game->onStartLoad.Add([&] { calls.push_back("load"); });
  game->onNewDay.Add([&] { calls.push_back("day"); });
  engine::LogCapture log;
  world.Step(0.1f);
  // The order matters as well as the content: the general start event comes before the new-game
  // one, and beginning on day 1 does not count as a new day.
  EXPECT_EQ(calls, (Strings{"start", "new"}));
  EXPECT_TRUE(game->inited);
  SaveData* w = SaveData::Get();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->filename, "player");
  EXPECT_EQ(w->day, 1);
  EXPECT_EQ(w->day_time, 6.0f + 0.04f * 0.1f);
  // The frame's 0.1 comes on top of 0.01 that a new game already holds by then. A loaded game gets
  // no such addition, as the next test shows with 100.5.
  EXPECT_EQ(w->play_time, 0.01f + 0.1f);
  EXPECT_EQ(w->current_scene, "ColonyTest");
  EXPECT_TRUE(log.Contains("AfterStart called in TheGame"));
  EXPECT_TRUE(log.Contains("New game started"));
  EXPECT_TRUE(log.Contains("Current scene is: ColonyTest"));
  EXPECT_FALSE(log.Contains("Existing game loaded"));
  // The group for re-created objects exists even when the world has none to re-create.
  ASSERT_TRUE(world.Find("SaveFileSpawns"));

  world.Step(0.1f);  // AfterStart runs once per scene load
  EXPECT_EQ(calls, (Strings{"start", "new"}));
}

TEST_F(TheGameTest, ASavedGameLoadsWithoutANewDayUntilTheNextOne) {
  {
    SaveData* w = SaveData::NewGame("player");
    w->day = 5;
    w->day_time = 23.9f;
    w->play_time = 100;
    ASSERT_TRUE(SaveData::Save("player", SaveData::GetShared()));
    // Drops the state from memory, so the start sequence has to read it back from the file.
    SaveData::Unload();
  }
  engine::World world;
  TheGame* game = Open(world);
  Strings calls;
  game->onStartNewGame.Add([&] { calls.push_back("new"); });
  game->onStartLoad.Add([&] { calls.push_back("load"); });
  // Reads the day inside the handler: "day 6" shows that the date has already moved on when the
  // event fires.
  game->onNewDay.Add([&] { calls.push_back("day " + std::to_string(SaveData::Get()->day)); });
  engine::LogCapture log;
  world.Step(0.5f);
  EXPECT_EQ(calls, (Strings{"load"}));
  EXPECT_EQ(game->prev_day, 5);
  EXPECT_TRUE(log.Contains("Existing game loaded"));
  EXPECT_EQ(SaveData::Get()->play_time, 100.5f);
  // The first frame brought 23.9 to 23.92, and two seconds add 0.08, which lands on 24 with
  // nothing to spare. A shorter frame here would leave the world on day 5.
  world.Step(2.0f);  // past midnight
  EXPECT_EQ(calls, (Strings{"load", "day 6"}));
  EXPECT_EQ(SaveData::Get()->day, 6);
}

// The inner block destroys the first engine world while the world state stays in memory. Nothing
// was saved to a file, yet the second scene start must report a load and not a new game.
TEST_F(TheGameTest, TheSameWorldCountsAsLoadedAtTheNextSceneStart) {
  {
    engine::World world;
    Open(world);
    world.Step(0.1f);
  }
  engine::World world;
  TheGame* game = Open(world);
  Strings calls;
  game->onStartNewGame.Add([&] { calls.push_back("new"); });
  game->onStartLoad.Add([&] { calls.push_back("load"); });
  world.Step(0.1f);
  EXPECT_EQ(calls, (Strings{"load"}));
}

TEST_F(TheGameTest, SavedRunTimeObjectsComeBackInKindOrder) {
  SaveData* w = SaveData::NewGame("player");
  w->play_time = 5;
  w->GetItem("item_a")->spawned = true;
  w->GetZone("zone_a")->spawned = true;
  w->GetSpawnedObject("obj_placed");  // placed by the author: not spawned
  w->GetSpawnedObject("obj_a")->spawned = true;
  w->GetNPC("npc_a")->spawned = true;
  w->GetColonist("col_a")->spawned = true;
  w->GetCharacter("col_a");  // the colonist's position record: never re-created as a character
  // "b" is put in before "a" here and for the buildings, so the expected lists can tell the save's
  // own insertion order from an alphabetical one.
  w->GetCharacter("char_b")->spawned = true;
  w->GetCharacter("char_a")->spawned = true;
  w->GetBuilding("bld_b")->spawned = true;
  w->GetBuilding("bld_placed");
  w->GetBuilding("bld_a")->spawned = true;

  Strings spawned, restored;
  engine::World world;
  // Builds a factory for one kind. The second parameter is auto so that the same lambda accepts
  // every record type, and kind is captured by value because the parameter is gone once make
  // returns. The uid is noted before the factory may decline, so zone_a appears in the list
  // although it gets no object.
  auto make = [&](const char* kind) {
    return [&spawned, &world, kind](const std::string& uid, const auto&) -> engine::GameObject* {
      spawned.push_back(std::string(kind) + " " + uid);
      return uid == "zone_a" ? nullptr : world.CreateObject(uid);  // a kind may decline
    };
  };
  // Each kind in its own slot, added here in reverse: the slots decide the order, not who came first.
  ColonyKinds& kinds = ColonyKinds::Of(world);
  // Takes out whatever steps the world already has under these names, so that only the factories
  // of this test create those kinds.
  for (const char* name : {"spawned objects", "items"}) kinds.RemoveStep(name);
  int panel_refreshes = 0;
  // VisitAll passes over every record, while Respawn handles only those marked spawned. That is
  // why col_a's position record shows up in restored but never as a character.
  kinds.SetStep(ColonyKinds::VisitAll<SaveCharacterData>(
      "restore characters", StartPhase::FirstFrame, StartOrder::kRestoreCharacters,
      [](SaveData& s) { return &s.characters; },
      [&](const std::string& uid, SaveCharacterData&) { restored.push_back(uid); }));
  kinds.SetStep(ColonyKinds::Respawn<SaveItemData>("items", StartOrder::kItems,
                                                   [](SaveData& s) { return &s.items; }, make("item")));
  kinds.SetStep(ColonyKinds::Respawn<SaveZoneData>("zones", StartOrder::kZones,
                                                   [](SaveData& s) { return &s.zones; }, make("zone")));
  kinds.SetStep(ColonyKinds::Respawn<SaveSpawnedData>(
      "spawned objects", StartOrder::kSpawnedObjects, [](SaveData& s) { return &s.spawned_objects; }, make("object")));
  kinds.SetStep(ColonyKinds::Respawn<SaveNPCData>("npcs", StartOrder::kNPCs, [](SaveData& s) { return &s.npcs; },
                                                  make("npc")));
  kinds.SetStep(ColonyKinds::Respawn<SaveColonistData>(
      "colonists", StartOrder::kColonists, [](SaveData& s) { return &s.colonists; }, make("colonist")));
  kinds.SetStep(ColonyKinds::Respawn<SaveCharacterData>(
      "characters", StartOrder::kCharacters, [](SaveData& s) { return &s.characters; }, make("character")));
  kinds.SetStep(ColonyKinds::Respawn<SaveConstructionData>(
      "buildings", StartOrder::kBuildings, [](SaveData& s) { return &s.buildings; }, make("building")));
  kinds.SetStep(ColonyKinds::Step("build panel", StartPhase::FirstFrame, StartOrder::kBuildPanel, [&](StartContext&) {
    EXPECT_TRUE(spawned.empty()) << "the build panel is refreshed before anything is re-created";
    ++panel_refreshes;
  }));

  Open(world);
  world.Step(0.1f);
  EXPECT_EQ(spawned, (Strings{"building bld_b", "building bld_a", "character char_b", "character char_a",
                              "colonist col_a", "npc npc_a", "object obj_a", "zone zone_a", "item item_a"}));
  EXPECT_EQ(restored, (Strings{"col_a", "char_b", "char_a"})) << "every character, spawned or placed";
  EXPECT_EQ(panel_refreshes, 1);
  engine::GameObject* group = world.Find("SaveFileSpawns");
  ASSERT_TRUE(group);
  // Nine records were offered and zone_a was declined, which leaves eight children.
  EXPECT_EQ(group->children().size(), 8u);
  EXPECT_EQ(group->children().front()->name(), "bld_b");
}

TEST_F(TheGameTest, TheColonySceneImportsCarriedGoodsAndMusicStarts) {
  WriteGameData(144, R"(["track_a", "track_b"])");
  // One second makes 8000 sample bytes after a 44-byte header. The clip takes its name from the
  // file, which the check on the music channel relies on.
  content.Write("sounds/track_a.wav", Testing::SilentWav(1));
  content.Write("sounds/track_b.wav", Testing::SilentWav(1));
  int imports = 0;
  engine::World world;
  StartStep import = ColonyKinds::Step("carried goods", StartPhase::AfterStart, StartOrder::kCarriedGoods,
                                       [&](StartContext&) { ++imports; });
  import.only_in_scene = "NewBunker";
  ColonyKinds::Of(world).SetStep(import);
  Open(world, "NewBunker");
  // Must exist before the first frame, since that frame's start sequence is what starts the music.
  TheAudio* audio = world.CreateObject("Audio")->AddComponent<TheAudio>();
  engine::LogCapture log;
  world.Step(0.1f);
  EXPECT_TRUE(log.Contains("Current scene is NewBunker"));
  EXPECT_EQ(imports, 1);
  engine::AudioSource* music = audio->GetMusicChannel("music");
  ASSERT_TRUE(music && music->clip);
  // Either track is accepted, so the test does not depend on which one the playlist gives first.
  EXPECT_TRUE(music->clip->name == "track_a" || music->clip->name == "track_b") << music->clip->name;
  EXPECT_EQ(audio->channels_volume["music"], 0.4f);
  EXPECT_TRUE(music->loop);

  // Elsewhere the colony imports nothing.
  engine::World other;
  ColonyKinds::Of(other).SetStep(import);
  Open(other, "ColonyTest");
  other.Step(0.1f);
  // The counter is shared by both worlds, so a value still at 1 means the step was skipped in the
  // second one.
  EXPECT_EQ(imports, 1);
}

TEST_F(TheGameTest, InvalidNamesChangeNothing) {
  engine::World world;
  TheGame* game = Open(world);
  world.Step(0.1f);
  SaveData* before = SaveData::Get();
  int saves = 0;
  // Shows that the name is checked before the event fires: objects are not asked to write for a
  // save that will be refused.
  game->beforeSave.Add([&](const std::string&) { ++saves; });
  for (const std::string& bad : {std::string(""), std::string("  "), std::string("a.b"), std::string("x/y")}) {
    EXPECT_FALSE(game->Save(bad)) << bad;
    EXPECT_FALSE(TheGame::Load(bad)) << bad;
    EXPECT_FALSE(TheGame::NewGame(bad, "Other")) << bad;
  }
  // Scene changes take effect during a frame, so a wrongly accepted Load or NewGame would show
  // only after this step.
  world.Step(0.1f);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(SaveData::Get(), before);
  EXPECT_EQ(world.activeSceneName(), "ColonyTest");
  EXPECT_TRUE(SaveSystem::GetAllSave().empty());
}

TEST_F(TheGameTest, SaveLetsObjectsWriteFirstAndReportsFailure) {
  engine::World world;
  TheGame* game = Open(world);
  world.Step(0.1f);
  game->beforeSave.Add([](const std::string& name) { SaveData::Get()->SetCustomString("written_for", name); });
  ASSERT_TRUE(game->Save("slot"));
  EXPECT_EQ(SaveSystem::GetLastSave(), "slot");
  // Forces the read from disk. The custom string can be found there only if the handler ran before
  // the file was written.
  SaveData::Unload();
  SaveData* back = SaveData::Load("slot");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetCustomString("written_for"), "slot");
  EXPECT_EQ(back->current_scene, "ColonyTest");
  EXPECT_TRUE(game->Save());  // under the world state's own name
  // A directory under the save file's name makes the write fail, whatever the permissions of the
  // user running the test.
  ASSERT_EQ(mkdir((Folder() + "/blocked.colony").c_str(), 0755), 0);
  EXPECT_FALSE(game->Save("blocked"));
  rmdir((Folder() + "/blocked.colony").c_str());
}

TEST_F(TheGameTest, LoadOpensTheSavedSceneOrElseTheColony) {
  // An empty scene name and one with no scene file both fall back to NewBunker.
  const std::pair<std::string, std::string> cases[] = {
      {"Other", "Other"}, {"", "NewBunker"}, {"Gone", "NewBunker"}};
  for (const auto& [saved_scene, opened] : cases) {
    SaveData::Unload();
    SaveData* w = SaveData::NewGame("old");
    w->current_scene = saved_scene;
    w->day = 9;
    ASSERT_TRUE(SaveData::Save("old", SaveData::GetShared()));
    // Puts a different world in memory, so "day 9" can come only from the file that Load reads.
    SaveData::NewGame("something else");

    engine::World world;
    Open(world);
    world.Step(0.1f);
    Strings loaded;
    TheGame::afterLoad->Add([&](const std::string& name) { loaded.push_back(name + " day " + std::to_string(SaveData::Get()->day)); });
    ASSERT_TRUE(TheGame::Load("old"));
    world.Step(0.1f);
    EXPECT_EQ(world.activeSceneName(), opened) << "saved in '" << saved_scene << "'";
    EXPECT_EQ(loaded, Strings{"old day 9"});
    // The handler refers to this iteration's list, so it has to go before the list does.
    TheGame::afterLoad->Clear();
  }
}

TEST_F(TheGameTest, NewGameMakesAFreshWorldAndWritesNothing) {
  engine::World world;
  Open(world);
  world.Step(0.1f);
  Strings made;
  TheGame::afterNewGame->Add([&](const std::string& file, const std::string& scene) { made.push_back(file + " " + scene); });
  ASSERT_TRUE(TheGame::NewGame("fresh", "Other"));
  // Checked before any frame runs: the event fires inside the call, while the scene itself changes
  // only with the next Step.
  EXPECT_EQ(made, Strings{"fresh Other"});
  EXPECT_EQ(SaveData::FileLoaded(), "fresh");
  EXPECT_TRUE(SaveData::Get()->IsNewGame());
  world.Step(0.1f);
  EXPECT_EQ(world.activeSceneName(), "Other");
  EXPECT_FALSE(SaveSystem::DoesFileExist("fresh"));
}

TEST_F(TheGameTest, TimedTransitionFadesForASecondAndIgnoresASecondRequest) {
  engine::World world;
  TheGame* game = Open(world);
  world.Step(0.1f);
  int fades = 0;
  world.CreateObject("Black panel")->AddComponent<TestFader>()->fades = &fades;
  {
    engine::LogCapture log;
    game->TransitionToScene("Nowhere", 0);
    EXPECT_TRUE(log.Contains("Scene don't exist: Nowhere"));
    // A refused request must leave no transition pending, or the valid one below would be ignored.
    EXPECT_FALSE(game->scene_transition);
  }
  game->TransitionToScene("Other", 1);
  EXPECT_TRUE(game->scene_transition);
  game->TransitionToScene("NewBunker", 0);  // ignored
  // One fade for three requests: neither the unknown scene nor the ignored request touched the
  // panel.
  EXPECT_EQ(fades, 1);
  world.Step(0.6f);
  EXPECT_EQ(world.activeSceneName(), "ColonyTest");
  // 0.6 seconds is short of the one-second delay and 1.2 is past it. The short frame after this
  // lets the scene change take effect.
  world.Step(0.6f);
  world.Step(0.01f);
  EXPECT_EQ(world.activeSceneName(), "Other");
  // "Other" has no TheGame that could record its scene, so the name has to be written by the
  // transition.
  EXPECT_EQ(SaveData::Get()->current_scene, "Other");

  TheGame::GoToScene("", 0);  // nothing
  world.Step(0.01f);
  EXPECT_EQ(world.activeSceneName(), "Other");
  EXPECT_FALSE(SceneNav::DoSceneExist(""));
  EXPECT_TRUE(SceneNav::DoSceneExist("NewBunker"));
}

TEST_F(TheGameTest, HeadlessRunSavesAfterTheLastFrame) {
  engine::RunOptions options;
  options.headless = true;
  options.scene = "ColonyTest";
  options.frames = 600;
  options.extra["--save"] = "player";
  ASSERT_EQ(engine::RunHeadless(options), 0);
  SaveData::Unload();
  SaveData* w = SaveData::Load("player");
  ASSERT_TRUE(w);
  float expected = 6.0f;
  // Adds up frame by frame, as the run does at 60 frames a second. Computing 6 + 0.04 * 10 = 6.4
  // directly would round differently and fail the exact comparison.
  for (int i = 0; i < 600; ++i) expected += (144.0f / 3600.0f) * (1.0f / 60.0f);
  EXPECT_EQ(w->day_time, expected);
  EXPECT_EQ(w->current_scene, "ColonyTest");

  options.scene = "Other";  // no TheGame to save through
  EXPECT_NE(engine::RunHeadless(options), 0);
}

TEST_F(TheGameTest, SaveCommandListsAndDumps) {
  const engine::Command* save = engine::FindCommand("save");
  ASSERT_TRUE(save);
  auto world = Testing::MakePopulatedWorld();
  ASSERT_TRUE(SaveData::Save("colony 2", world));
  ASSERT_TRUE(SaveData::Save("player", world));

  testing::internal::CaptureStdout();
  // gtest allows one stdout capture at a time, so each one is read back before the next begins.
  EXPECT_EQ(save->run({"list"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "colony 2\nplayer\n");

  testing::internal::CaptureStdout();
  EXPECT_EQ(save->run({"dump", "player"}), 0);
  // The ordered variant keeps members as they were written. A plain nlohmann::json sorts its keys,
  // and the check on the first key below would find another one.
  auto json = nlohmann::ordered_json::parse(testing::internal::GetCapturedStdout());
  EXPECT_EQ(json["filename"], "player");
  EXPECT_EQ(json["day"], 17);
  // Compared as a double: the float 23.99f widens to about 23.98999977, so this holds only if the
  // dump writes the short decimal form.
  EXPECT_EQ(json["day_time"], 23.99);
  EXPECT_EQ(json["colonists"]["col_1"]["attributes"]["Health"], 88);
  EXPECT_EQ(json["colonists"]["col_1"]["orders"].size(), 5u);
  EXPECT_EQ(json["last_save"]["kind"], "Local");
  EXPECT_EQ(json.begin().key(), "filename");  // members in declaration order

  WriteRaw("broken.colony", "not a save");
  // In turn: no such file, a file that is not a save, a name that leaves the folder, a missing
  // name, and an unknown subcommand. Each must fail with its message on stderr and leave stdout
  // empty, so redirected output never holds half a dump.
  for (const Strings& args : {Strings{"dump", "missing"}, Strings{"dump", "broken"}, Strings{"dump", "../x"},
                              Strings{"dump"}, Strings{"frobnicate"}}) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_NE(save->run(args), 0) << args.back();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << args.back();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("quarrow save: "), std::string::npos) << args.back();
  }
}

}  // namespace
}  // namespace Quarrow
