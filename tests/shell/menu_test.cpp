// The main menu: new game drops the bunker-days save and leaves for the house run (or, without
// one, the cut-scene), load game only checks for the save, and missing scenes change nothing.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "shell/AudioManager.h"
#include "shell/MenuManager.h"
#include "shell_test_support.h"
#include "support/temp_content.h"

namespace {

using shell_test::kStep;

// Drives the main menu through small scenes written to a temporary content folder and checks which
// scene is active, what was logged, whether the save is still there and which sounds play. The
// fixture stores a save and two scenes, then opens the menu; each test calls a menu method and
// steps the world before it looks at the active scene. The last test does without the fixture, so
// it reads the packaged menu and presses its real button.
const char* kMenuScene = R"({ "objects": [
    { "name": "Audio", "components": [ { "@type": "AudioManager" } ] },
    { "name": "Menu", "components": [ { "@type": "MenuManager" } ] } ] })";
const char* kEmptyScene = R"({ "objects": [ { "name": "Nothing" } ] })";

class MenuTest : public ::testing::Test {
 protected:
  // BrimloHouse is left out on purpose: a new game then falls back to StartCutscene, and a test
  // that wants the house writes that scene itself.
  void SetUp() override {
    content.Write("scenes/Menu.json", kMenuScene);
    content.Write("scenes/StartCutscene.json", kEmptyScene);
    engine::Preferences::SetString("SaveData", R"({"currentDay": 7})");
  }
  void TearDown() override { engine::Preferences::DeleteKey("SaveData"); }

  // The clips are assigned after the load, which creates the AudioManager, and before the first
  // step, so they are in place when the menu's first frame runs.
  MenuManager* OpenMenu() {
    EXPECT_TRUE(world.LoadSceneNow("Menu"));
    AudioManager::instance->menuMusic = shell_test::Clip("menu", 60);
    AudioManager::instance->buttonClickSound = shell_test::Clip("click", 0.5f);
    world.Step(kStep);
    return world.FindObjectOfType<MenuManager>();
  }

  // Declared before the world so that it is destroyed after it: the world is gone before the
  // content root is switched back and the folder removed.
  testing_support::TempContent content;
  engine::World world;
};

TEST_F(MenuTest, NewGameDropsTheSaveStopsTheMusicAndGoesThroughTheCutsceneWithoutAHouse) {
  // Capturing starts before the menu opens, because the start line is logged while it opens.
  engine::LogCapture log;
  MenuManager* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(shell_test::CountExact(log, "Menu scene started"), 1);
  AudioManager* audio = AudioManager::instance.get();
  EXPECT_TRUE(audio->bgmSource->isPlaying());
  menu->StartGame();
  EXPECT_FALSE(engine::Preferences::HasKey("SaveData"));
  // The menu clip lasts 60 seconds and only one step has run, so silence here means the music was
  // stopped, not that it ran out.
  EXPECT_FALSE(audio->bgmSource->isPlaying());
  EXPECT_TRUE(audio->sfxSource->isPlaying());  // the click
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "BrimloHouse"));
  world.Step(kStep);
  EXPECT_EQ(world.activeSceneName(), "StartCutscene");
  EXPECT_EQ(AudioManager::instance.get(), audio);  // kept across the load
}

TEST_F(MenuTest, NewGameOpensTheHouseRunWhenThereIsOne) {
  content.Write("scenes/BrimloHouse.json", kEmptyScene);
  engine::LogCapture log;
  OpenMenu()->StartGame();
  world.Step(kStep);
  EXPECT_EQ(world.activeSceneName(), "BrimloHouse");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(MenuTest, LoadGameOnlyChecksForTheSave) {
  MenuManager* menu = OpenMenu();
  engine::LogCapture log;
  menu->LoadGame();
  world.Step(kStep);
  EXPECT_FALSE(log.Contains("No saved game found!"));
  EXPECT_EQ(world.activeSceneName(), "Menu");
  EXPECT_FALSE(AudioManager::instance->bgmSource->isPlaying());

  engine::Preferences::DeleteKey("SaveData");
  menu->LoadGame();
  world.Step(kStep);
  // The capture spans both calls, so a count of one also shows that the call with a save present
  // added no such line.
  EXPECT_EQ(shell_test::CountExact(log, "No saved game found!"), 1);
  EXPECT_EQ(world.activeSceneName(), "Menu");
}

TEST_F(MenuTest, LoadSceneDirectlyOpensANamedSceneAndIgnoresAMissingOne) {
  content.Write("scenes/Bunker.json", kEmptyScene);
  MenuManager* menu = OpenMenu();
  engine::LogCapture log;
  // The missing name goes first: the menu stays loaded, so the same pointer can be used for the
  // second request.
  menu->LoadSceneDirectly("NoSuchScene");
  world.Step(kStep);
  EXPECT_EQ(world.activeSceneName(), "Menu");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NoSuchScene"));
  menu->LoadSceneDirectly("Bunker");
  world.Step(kStep);
  EXPECT_EQ(world.activeSceneName(), "Bunker");
}

// The packaged menu: its load button checks the save and then opens the bunker-days scene; while
// the game has no such scene the menu stays.
TEST(PackagedMenu, TheLoadButtonAsksForTheBunkerScene) {
  engine::World world;
  ASSERT_TRUE(world.LoadSceneNow("Menu"));
  world.Step(kStep);
  engine::GameObject* load = world.Find("LoadGame");
  ASSERT_NE(load, nullptr);
  auto* button = load->GetComponent<engine::ui::Button>();
  ASSERT_NE(button, nullptr);
  engine::LogCapture log;
  engine::Preferences::DeleteKey("SaveData");
  button->Press();
  world.Step(kStep);
  EXPECT_TRUE(log.Contains("No saved game found!"));
  // The outcome depends on the packaged content, not on the save, which was deleted above: the
  // button moves on even after reporting that none was found.
  if (world.SceneExists("Bunker"))
    EXPECT_EQ(world.activeSceneName(), "Bunker");
  else
    EXPECT_EQ(world.activeSceneName(), "Menu");
}

}  // namespace
