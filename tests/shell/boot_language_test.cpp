// The start of every launch through the packaged scenes: the boot scene's two seconds, the
// language buttons and their log lines, and the menu in the language chosen.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/AudioManager.h"
#include "shell/LocalizationManager.h"
#include "shell_test_support.h"

namespace {

using shell_test::CountExact;
using shell_test::kStep;
using shell_test::RunFor;

// A missing button or label comes back as a readable placeholder, so the comparison fails with a
// hint instead of a crash.
std::string LabelOf(engine::World& world, const std::string& button) {
  engine::GameObject* o = world.Find(button);
  if (!o) return "<no " + button + ">";
  auto* text = o->GetComponentInChildren<engine::ui::Text>();
  return text ? text->text : "<no label>";
}

// Runs the button's handlers directly and then one frame, so what they set off has had a step
// before the caller looks. The ASSERT leaves only this helper; the calling test goes on.
void Press(engine::World& world, const std::string& button) {
  engine::GameObject* o = world.Find(button);
  ASSERT_NE(o, nullptr) << button;
  o->GetComponent<engine::ui::Button>()->Press();
  world.Step(kStep);
}

TEST(ShellStart, TheBootSceneOpensTheLanguageChoiceAfterTwoSeconds) {
  engine::LogCapture log;
  engine::World world;
  ASSERT_TRUE(world.LoadSceneNow("Boot"));
  world.Step(kStep);
  EXPECT_EQ(CountExact(log, "loading scene opened"), 1);
  ASSERT_NE(LocalizationManager::instance.get(), nullptr);
  ASSERT_NE(AudioManager::instance.get(), nullptr);
  EXPECT_TRUE(AudioManager::instance->bgmSource->isPlaying());  // the menu music, from the start
  // The two runs bracket the change: after about 1.9 s the boot scene must still be open, and
  // after about 2.1 s it must be gone.
  RunFor(world, 1.9f);
  EXPECT_EQ(world.activeSceneName(), "Boot");
  RunFor(world, 0.2f);
  EXPECT_EQ(world.activeSceneName(), "LanguageSelection");
  // One more frame lets the new scene's objects start before their log line is counted.
  world.Step(kStep);
  EXPECT_EQ(CountExact(log, "language_scene_opened"), 1);
  // One service of each kind, the boot scene's, still playing the same music.
  EXPECT_EQ(world.FindObjectsOfType<LocalizationManager>().size(), 1u);
  EXPECT_EQ(world.FindObjectsOfType<AudioManager>().size(), 1u);
  EXPECT_TRUE(AudioManager::instance->bgmSource->isPlaying());
}

TEST(ShellStart, LanguageButtonsSwitchTheTextsAndTheMenuKeepsTheChoice) {
  engine::World world;
  // The boot scene is left out on purpose: the localization service used below has to be there
  // without it.
  ASSERT_TRUE(world.LoadSceneNow("LanguageSelection"));
  world.Step(kStep);
  EXPECT_EQ(LabelOf(world, "Continue"), "Continue");
  struct Case {
    const char* button;
    const char* code;
    const char* line;
    const char* label;
  };
  // The rows go through each language, return to English and end in Russian, so the menu is later
  // checked in a language that is not the default.
  const Case cases[] = {
      {"French", "fr", "Language set to French", "Continuer"},
      {"Russian", "ru", "Language set to Russian", "Продолжить"},
      {"Italian", "it", "Language set to Italian", "Continua"},
      {"Brazilian", "br", "Language set to Brazilian", "Continuar"},
      {"English", "en", "Language set to English", "Continue"},
      {"Russian", "ru", "Language set to Russian", "Продолжить"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // A new capture for each row keeps the counts at one, even though Russian is pressed twice.
    engine::LogCapture log;
    Press(world, c.button);
    EXPECT_EQ(LocalizationManager::instance->currentLanguage, c.code);
    EXPECT_EQ(CountExact(log, std::string("Changing language local to: ") + c.code), 1);
    EXPECT_EQ(CountExact(log, c.line), 1);
    EXPECT_EQ(LabelOf(world, "Continue"), c.label);
  }
  engine::LogCapture log;
  Press(world, "Continue");
  EXPECT_EQ(CountExact(log, "language_to_menu_clicked"), 1);
  // Press has already stepped once; this second frame lets the menu's own objects start before its
  // log line and labels are read.
  world.Step(kStep);
  EXPECT_EQ(world.activeSceneName(), "Menu");
  EXPECT_EQ(CountExact(log, "Menu scene started"), 1);
  EXPECT_EQ(LabelOf(world, "NewGame"), "Новая игра");
  EXPECT_EQ(LabelOf(world, "LoadGame"), "Загрузить игру");
}

TEST(ShellStart, GoingOnWithoutChoosingKeepsEnglish) {
  engine::World world;
  ASSERT_TRUE(world.LoadSceneNow("LanguageSelection"));
  world.Step(kStep);
  Press(world, "Continue");
  world.Step(kStep);
  ASSERT_EQ(world.activeSceneName(), "Menu");
  EXPECT_EQ(LabelOf(world, "NewGame"), "New game");
  EXPECT_EQ(LabelOf(world, "LoadGame"), "Load game");
}

// Without a pointer: Tab goes down the list of languages, Return presses.
TEST(ShellStart, TheLanguageChoiceWorksFromTheKeyboard) {
  // Input is static and outlives the world, so it is reset here and again at the end to keep keys
  // from leaking between tests.
  engine::Input::Reset();
  engine::World world;
  ASSERT_TRUE(world.LoadSceneNow("LanguageSelection"));
  world.Step(kStep);
  // Press and release are queued for the same step, so each call is one short tap and moves the
  // selection by one.
  auto key = [&](engine::KeyCode k) {
    engine::Input::QueueKey(k, true);
    engine::Input::QueueKey(k, false);
    world.Step(kStep);
  };
  // Nothing is selected at first, so the first Tab lands on English and the third on Russian.
  for (int i = 0; i < 3; ++i) key(engine::KeyCode::Tab);  // English, French, Russian
  key(engine::KeyCode::Return);
  EXPECT_EQ(LocalizationManager::instance->currentLanguage, "ru");
  // The arrows go on from Russian, so pressing a button must leave the selection where it was.
  key(engine::KeyCode::DownArrow);
  key(engine::KeyCode::DownArrow);
  key(engine::KeyCode::DownArrow);  // Italian, Brazilian, Continue
  key(engine::KeyCode::Return);
  world.Step(kStep);
  EXPECT_EQ(world.activeSceneName(), "Menu");
  engine::Input::Reset();
}

}  // namespace
