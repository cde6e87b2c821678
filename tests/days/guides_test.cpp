// The windows and guides of the bunker picture: the computer's notebook and its first-use event,
// the guide lights, the arrow and its two-second breath, the pulsing next-page button, the
// bunker music, decorations placed on the scaled background.
#include <gtest/gtest.h>

#include "bunker_scene_support.h"
#include "days/ArrowManager.h"
#include "days/BlinkingLight.h"
#include "days/BunkerSceneMusic.h"
#include "days/ButtonPulse.h"
#include "days/ComputerClicker.h"
#include "days/ControlPanelClicker.h"
#include "days/DecisionWindow.h"
#include "days/NotebookWindow.h"
#include "days/RelativePositionKeeper.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/platform/Preferences.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/AudioManager.h"
#include "shell/BackgroundScaler.h"

namespace {

using days_test::BunkerScene;
using days_test::CountExact;
using days_test::kStep;
using days_test::RunFor;

// Most tests here open the packaged scene through BunkerScene, fetch components by object path and
// act as the player would, by taps and button presses; the others build just the objects they need
// in an empty world. Time moves only when a test steps the world, so fades and pulses can be
// checked at chosen moments. The saved game is deleted before and after each test, because
// preferences are not part of the test's world and a save could otherwise carry over into the next
// test.
class GuidesTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Preferences::DeleteKey(GameSaveManager::kSaveKey); }
  void TearDown() override { engine::Preferences::DeleteKey(GameSaveManager::kSaveKey); }
  // Looks an object up by its full path from the root, inactive ones included, which the tests
  // need for windows that are closed. If several objects share a path the last one wins. The
  // result is null when the path or the component is missing.
  template <class T>
  T* Get(const char* path) {
    engine::GameObject* o = nullptr;
    for (const auto& obj : world.objects())
      if (obj->Path() == path) o = obj.get();
    return o ? o->GetComponent<T>() : nullptr;
  }
  engine::LogCapture log;
  engine::World world;
};

TEST_F(GuidesTest, TheComputerOpensAndClosesTheNotebookAndLogsItsFirstUseOnce) {
  BunkerScene s(world);
  EXPECT_TRUE(log.Contains("Starting ComputerClicker..."));
  auto* computer = Get<ComputerClicker>("Computer");
  auto* notebook = Get<NotebookWindow>("Canvas/Notebook");
  ASSERT_TRUE(computer && notebook);
  BlinkingLight& first = *s.days->firstLight;
  BlinkingLight& second = *s.days->secondLight;
  EXPECT_TRUE(first.isBlinking);
  EXPECT_FALSE(second.isBlinking);
  // The first use of the computer also moves the guide on: the first light stops and the second
  // starts.
  computer->Tap();
  EXPECT_TRUE(notebook->isOpen);
  EXPECT_TRUE(notebook->page1->activeSelf());
  EXPECT_FALSE(notebook->page2->activeSelf());
  EXPECT_TRUE(log.Contains("Is notebook window active: True"));
  EXPECT_FALSE(first.isBlinking);
  EXPECT_TRUE(second.isBlinking);
  computer->Tap();
  EXPECT_FALSE(notebook->isOpen);
  EXPECT_FALSE(notebook->gameObject().activeSelf());
  EXPECT_EQ(CountExact(log, "Event: computer_first_opened_day_1"), 1);

  Get<engine::ui::Button>("Canvas/NotebookButton")->Press();  // the same as tapping the computer
  EXPECT_TRUE(notebook->isOpen);
  notebook->NextPage();
  EXPECT_FALSE(notebook->page1->activeSelf());
  EXPECT_TRUE(notebook->page2->activeSelf());
  notebook->PreviousPage();
  EXPECT_TRUE(notebook->page1->activeSelf());
  // Still one line, although the notebook has been opened a second time through the button.
  EXPECT_EQ(CountExact(log, "Event: computer_first_opened_day_1"), 1);
}

TEST_F(GuidesTest, TheArrowShowsOnDayOneOnlyAndBreathesEveryTwoSeconds) {
  BunkerScene s(world);
  auto* notebook = Get<NotebookWindow>("Canvas/Notebook");
  auto* arrows = Get<ArrowManager>("Guides");
  auto* panel = Get<ControlPanelClicker>("ControlPanel");
  engine::GameObject* arrow = arrows->arrow.get();
  // Opening the notebook and closing it again is what brings up the arrow, so both calls come
  // before the check.
  Get<ComputerClicker>("Computer")->Tap();
  notebook->CloseNotepad();
  ASSERT_TRUE(arrow->activeSelf());
  auto scale = [&] { return arrow->transform().localScale().x; };
  // The breath runs from scale 0.5 up to 0.7 in one second and back in the next. The samples below
  // fall at its start, top and end, then halfway up and at the top of the second breath, which
  // shows that it repeats. The tolerance of 0.02 absorbs being a frame or so off.
  world.Step(kStep);
  EXPECT_NEAR(scale(), 0.5f, 0.02f);
  RunFor(world, 1.0f);
  EXPECT_NEAR(scale(), 0.7f, 0.02f);
  RunFor(world, 1.0f);
  EXPECT_NEAR(scale(), 0.5f, 0.02f);
  RunFor(world, 0.5f);
  EXPECT_NEAR(scale(), 0.6f, 0.02f);
  RunFor(world, 0.5f);
  EXPECT_NEAR(scale(), 0.7f, 0.02f);

  // Tapping the panel ends the guide and opens the decision window. The second tap closes the
  // window and logs no further event.
  panel->Tap();
  EXPECT_FALSE(arrow->activeSelf());
  EXPECT_TRUE(Get<DecisionWindow>("Canvas/DecisionWindow")->isOpen);
  EXPECT_EQ(CountExact(log, "Event: control_panel_first_opened_day_1"), 1);
  panel->Tap();
  EXPECT_EQ(CountExact(log, "Event: control_panel_first_opened_day_1"), 1);
  EXPECT_FALSE(Get<DecisionWindow>("Canvas/DecisionWindow")->isOpen);

  // The day is set directly instead of being played through; the same open and close that showed
  // the arrow on day 1 must now leave it hidden.
  s.days->currentDay = 2;
  Get<ComputerClicker>("Computer")->Tap();
  notebook->CloseNotepad();
  EXPECT_FALSE(arrow->activeSelf()) << "no guide after day 1";
}

TEST_F(GuidesTest, TheRationsButtonOpensTheWindowWithCountedToggles) {
  BunkerScene s(world, 2, 0);
  auto* window = Get<DecisionWindow>("Canvas/DecisionWindow");
  Get<engine::ui::Button>("Canvas/RationsButton")->Press();
  EXPECT_TRUE(window->isOpen);
  EXPECT_TRUE(window->clickShield->activeSelf());
  // The two food units put in the store have reached the panel's count, so the first food toggle
  // can be used, while the water toggle is blocked with no water in stock.
  EXPECT_EQ(s.rations->availableFood, 2);
  EXPECT_TRUE(s.rations->foodToggles[0]->IsInteractable());
  EXPECT_FALSE(s.rations->waterToggles[0]->IsInteractable());
  Get<engine::ui::Button>("Canvas/DecisionWindow/Close")->Press();
  EXPECT_FALSE(window->isOpen);
  EXPECT_FALSE(window->gameObject().activeSelf());
  // The click shield follows the window; left active, it would outlast the window it belongs to.
  EXPECT_FALSE(window->clickShield->activeSelf());
}

TEST_F(GuidesTest, AStartedLightGoesDarkAtOnceAndLightsUpAfterItsPeriod) {
  engine::GameObject* o = world.CreateObject("Light");
  o->AddComponent<engine::SpriteRenderer>();
  auto* light = o->AddComponent<BlinkingLight>();
  light->blinkSpeed = 0.5f;
  EXPECT_FLOAT_EQ(light->alpha(), 0) << "a new light is dark";
  light->StartBlinking();
  EXPECT_FLOAT_EQ(light->alpha(), 0);
  // The samples sit on both sides of each change: 0.45 s is still inside the first dark half
  // second, 0.55 s is in the lit one, and 1.05 s is in the next dark one.
  RunFor(world, 0.45f);
  EXPECT_FLOAT_EQ(light->alpha(), 0);
  RunFor(world, 0.1f);
  EXPECT_FLOAT_EQ(light->alpha(), 1);
  RunFor(world, 0.5f);
  EXPECT_FLOAT_EQ(light->alpha(), 0);
  light->StopBlinking();
  RunFor(world, 1.0f);
  EXPECT_FLOAT_EQ(light->alpha(), 0);
  EXPECT_FALSE(light->isBlinking);
}

TEST_F(GuidesTest, TheNextPageButtonPulsesOnDayOneAndLogsItsFirstClickOnce) {
  BunkerScene s(world);
  Get<ComputerClicker>("Computer")->Tap();
  world.Step(kStep);  // the page's first frame
  auto* pulse = Get<ButtonPulse>("Canvas/Notebook/Page1/NextPage");
  ASSERT_NE(pulse, nullptr);
  EXPECT_TRUE(pulse->isPulsing());
  float biggest = 0;
  // 130 frames are a little over two seconds. Keeping the largest scale seen avoids depending on
  // the phase in which the pulse happens to be.
  for (int i = 0; i < 130; ++i) {
    world.Step(kStep);
    biggest = std::max(biggest, pulse->transform().localScale().x);
  }
  EXPECT_NEAR(biggest, 1.1f, 0.01f);
  pulse->ButtonClicked();
  pulse->ButtonClicked();
  EXPECT_EQ(CountExact(log, "Firebase Event: computer_next_page_clicked_1_day"), 1);
  s.days->currentDay = 2;
  world.Step(kStep);
  world.Step(kStep);
  // Once the day is no longer 1 the pulse stops by itself, and the scale must return to exactly 1
  // and not freeze in mid-pulse.
  EXPECT_FALSE(pulse->isPulsing());
  EXPECT_FLOAT_EQ(pulse->transform().localScale().x, 1);
}

TEST_F(GuidesTest, TheBunkerThemeEndsAtFourTenthsAfterTheMusicChange) {
  engine::GameObject* a = world.CreateObject("Audio");
  // The object stays inactive until both clips are set, so that the service finds them when it is
  // created.
  a->SetActive(false);
  auto* audio = a->AddComponent<AudioManager>();
  audio->menuMusic = engine::AudioClip::Silent("menu", 60);
  audio->bunkerMusic = engine::AudioClip::Silent("bunker", 60);
  a->SetActive(true);
  world.Step(kStep);
  engine::AudioSource& music = *audio->bgmSource;
  ASSERT_EQ(music.clip, audio->menuMusic);
  engine::GameObject* m = world.CreateObject("Music");
  m->AddComponent<BunkerSceneMusic>();
  RunFor(world, 0.5f);
  EXPECT_EQ(music.clip, audio->menuMusic);
  EXPECT_NEAR(music.volume, 0.5f, 0.05f) << "fading out over one second";
  // 1.2 s after the request the one-second fade is over and the clip has been swapped. The clip
  // changes only after the old music has faded, hence the menu clip in the check above.
  RunFor(world, 0.7f);
  EXPECT_EQ(music.clip, audio->bunkerMusic);
  RunFor(world, 1.0f);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_NEAR(music.volume, 0.4f, 0.02f);
  // Leaving: the music fades out on the service.
  world.DestroyImmediate(m);
  // The service lives on its own object, so its fade goes on after the music object is destroyed;
  // 1.1 s covers it.
  RunFor(world, 1.1f);
  EXPECT_FALSE(music.isPlaying());
}

TEST_F(GuidesTest, ADecorationKeepsItsPlaceOnTheScaledBackground) {
  engine::GameObject* bg = world.CreateObject("Background");
  bg->transform().SetLocalPosition({1, 2, 5});
  bg->transform().SetLocalScale({2, 3, 1});
  auto* scaler = bg->AddComponent<BackgroundScaler>();
  scaler->SetEnabled(false);  // no camera here: the scale above is the scaled one
  engine::GameObject* deco = world.CreateObject("Lamp");
  deco->transform().SetLocalPosition({0, 0, -1});
  auto* keeper = deco->AddComponent<RelativePositionKeeper>();
  keeper->backgroundScaler.Reset(scaler);
  keeper->initialRelativePosition = {1.5f, -1};
  world.Step(kStep);
  const glm::vec3 at = deco->transform().position();
  // The relative position is multiplied by the background's scale and added to its position: x is
  // 1 + 1.5 * 2 = 4 and y is 2 + (-1) * 3 = -1. The depth is the lamp's own -1, not the
  // background's 5, so its drawing depth is kept.
  EXPECT_FLOAT_EQ(at.x, 4);
  EXPECT_FLOAT_EQ(at.y, -1);
  EXPECT_FLOAT_EQ(at.z, -1);
}

}  // namespace
