// The colony screen in the "TestColonyUI" scene: the clock and speed bar (texts, keys, buttons,
// pause and resume), the pause menu (Escape, save, load, new colony), the black screen of a
// timed scene change, the main bar's unselect button, warnings and tooltips.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "colony/buildings/BuildControls.h"
#include "colony/buildings/Buildable.h"
#include "colony/buildings/Zone.h"
#include "colony/core/TheGame.h"
#include "colony/state/SaveData.h"
#include "colony/state/SaveSystem.h"
#include "colony/input/TheControls.h"
#include "colony/ui/BlackPanel.h"
#include "colony/ui/ConfirmPanel.h"
#include "colony/ui/GameUI.h"
#include "colony/ui/MainBar.h"
#include "colony/ui/PauseMenu.h"
#include "colony/ui/TheUI.h"
#include "colony/ui/TooltipBox.h"
#include "colony/ui/TooltipTarget.h"
#include "colony/world/Selectable.h"
#include "colony_scene_test_support.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UISystem.h"
#include "engine/window/Screen.h"
#include "engine/ui/Text.h"

namespace Quarrow::Testing {
namespace {

// Thirty steps are one real second: the ten frames used for fades below are a third of a second.
constexpr float kFrame = 1.0f / 30;

TEST(GameUIText, TheClockReadsWholeHoursAndMinutesCutDown) {
  // Minutes are cut and not rounded: 0.999 of an hour is 59.94 minutes, which stays 59, so the
  // clock does not jump to 24:00 before midnight. Negative times and values that are not a number
  // read as midnight.
  const std::pair<float, const char*> cases[] = {
      {7.5f, "7:30"},   {23.999f, "23:59"}, {0, "0:00"},   {6, "6:00"},
      {12.25f, "12:15"}, {9.99f, "9:59"},   {-1, "0:00"}, {std::numeric_limits<float>::quiet_NaN(), "0:00"},
  };
  for (const auto& [day_time, text] : cases) EXPECT_EQ(GameUI::ClockText(day_time), text) << day_time;
}

TEST(GameUIText, TheSpeedIsRoundedHalfToEven) {
  // A half goes to the even neighbour, so 2.5 and 1.5 both read X2, and 0.5 reads X0 although the
  // game is still running.
  const std::pair<float, const char*> cases[] = {
      {2.5f, "X2"}, {3.5f, "X4"}, {1, "X1"}, {4, "X4"}, {0, "X0"}, {0.5f, "X0"}, {1.5f, "X2"}, {2.6f, "X3"},
  };
  for (const auto& [speed, text] : cases) EXPECT_EQ(GameUI::SpeedText(speed), text) << speed;
}

// The controls as the main bar sees them: asked back to select mode.
class TestControls : public engine::Component, public BuildControls {
 public:
  // Counts the requests to go back to select mode and does nothing else about them, so a preview
  // stays in the world until the test cancels it. The other methods give fixed answers, with the
  // floor point at the origin.
  int select_modes = 0;
  void SetBuildMode(Buildable&) override {}
  void SetSelectMode() override { ++select_modes; }
  bool IsMouseHold() const override { return false; }
  bool IsShiftHold() const override { return false; }
  std::optional<glm::vec3> GetFloorPosition() const override { return glm::vec3(0); }
};

class ColonyScreenTest : public ColonySceneTest {
 protected:
  ColonyScreenTest() : ColonySceneTest("TestColonyUI", 0.1f, kFrame) {}
  void SetUp() override {
    ColonySceneTest::SetUp();
    // Input is global. Clearing it before the scene opens and again in TearDown keeps a key that
    // one test left queued or held from acting in the next.
    engine::Input::Reset();
    Open();
  }
  void TearDown() override {
    engine::Input::Reset();
    ColonySceneTest::TearDown();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(kFrame);
  }
  // The key goes down for one frame, then up.
  void Press(engine::KeyCode key) {
    // Down and up are stepped apart, so the key is seen held for a whole frame. A press therefore
    // takes two frames, in which the clock runs on unless the game is paused.
    engine::Input::QueueKey(key, true);
    world->Step(kFrame);
    engine::Input::QueueKey(key, false);
    world->Step(kFrame);
  }
  GameUI* Clock() const { return world->FindObjectOfType<GameUI>(); }
  std::string Label(const char* path) const {
    // The path is taken from the canvas down. A missing object gives "(none)", so a renamed
    // template part fails the comparison with a readable text. An object that is found has to
    // carry a Text.
    engine::GameObject* o = world->Find("UICanvas")->FindChild(path);
    return o ? o->GetComponent<engine::ui::Text>()->text : "(none)";
  }
  bool PausedMarkShown() const { return world->Find("UICanvas")->FindChild("ClockBar/Paused")->activeSelf(); }
  // Read from the game and not from the label, so it shows 2.5 where the bar would show X2.
  float Speed() const { return TheGame::Get()->GetSpeedMultiplier(); }
};

TEST_F(ColonyScreenTest, TheCanvasComesFromTheTemplateWithEveryPanelHiddenButTheMainBar) {
  ASSERT_TRUE(TheUI::Get());
  EXPECT_EQ(TheUI::Get()->gameObject().name(), "UICanvas");
  Frames(2);
  ASSERT_TRUE(MainBar::instance);
  EXPECT_TRUE(MainBar::instance->IsFullyVisible()) << "shown at once on the first frame";
  // The panels are of different classes, so the list names the base class they share for one loop
  // to check them all. Being hidden means that the object itself is inactive, not just
  // transparent.
  for (UIPanel* panel : std::initializer_list<UIPanel*>{PauseMenu::instance.get(), BlackPanel::instance.get(),
                                                        TooltipBox::instance.get()}) {
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->gameObject().activeSelf()) << panel->name();
  }
  EXPECT_FALSE(world->Find("UICanvas")->FindChild("BuildText")->activeSelf());
  const glm::vec2 size = TheUI::Get()->GetCanvasSize();
  EXPECT_GT(size.x, 0);
  EXPECT_GT(size.y, 0);
}

TEST_F(ColonyScreenTest, TheClockBarShowsTheDayTheTimeAndTheSpeed) {
  SaveData::Get()->day = 3;
  SaveData::Get()->day_time = 7.5f;
  // Speed zero holds the clock still, so the frame that refreshes the labels does not move the
  // time off 7:30.
  TheGame::Get()->SetGameSpeedMultiplier(0);
  Frames(1);
  EXPECT_EQ(Label("ClockBar/Day"), "DAY 3");
  EXPECT_EQ(Label("ClockBar/Time"), "7:30");
  EXPECT_EQ(Label("ClockBar/Multiplier"), "X0");
  EXPECT_TRUE(PausedMarkShown());
  TheGame::Get()->SetGameSpeedMultiplier(2.5f);
  Frames(1);
  EXPECT_EQ(Label("ClockBar/Multiplier"), "X2");
  EXPECT_FALSE(PausedMarkShown());
  // At speed 2.5 the clock runs: 144 x 2.5 game seconds a real second.
  Frames(30);
  // Thirty frames are one real second, in which 360 game seconds or six minutes pass, so the label
  // is at about 7:36. It is compared with the saved time, which leaves the test free of the exact
  // step.
  EXPECT_EQ(Label("ClockBar/Time"), GameUI::ClockText(SaveData::Get()->day_time));
  EXPECT_NE(Label("ClockBar/Time"), "7:30");
}

TEST_F(ColonyScreenTest, SpaceAndTheNumberKeysPauseResumeAndSetTheSpeed) {
  using engine::KeyCode;
  // Lets the screen start before the first key arrives.
  Frames(1);
  Press(KeyCode::Alpha3);
  // The keys are not the speeds themselves: 3 gives speed 4, while 2 and 1 give 2 and 1.
  EXPECT_EQ(Speed(), 4);
  Press(KeyCode::Space);
  EXPECT_EQ(Speed(), 0);
  // The speed changes with the key, but the paused mark follows when the bar is next refreshed.
  Frames(1);
  EXPECT_TRUE(PausedMarkShown());
  Press(KeyCode::Space);
  EXPECT_EQ(Speed(), 4) << "the speed before the pause";
  Press(KeyCode::Alpha2);
  EXPECT_EQ(Speed(), 2);
  Press(KeyCode::Alpha1);
  EXPECT_EQ(Speed(), 1);
  // This is the speed that a pause goes back to, so it has to follow the last running speed that
  // was chosen.
  EXPECT_EQ(Clock()->prev_mult, 1);
}

TEST_F(ColonyScreenTest, PauseAndResumeSequencesOfTheButtons) {
  struct Case {
    const char* name;
    std::vector<const char*> presses;
    float speed;
  };
  // The case to watch is the second press of 0: speed 4 is remembered at the first press, and the
  // second must not put 0 in its place, or the game could not be resumed with space. A speed set
  // by code has to be remembered just like one set by a button.
  const Case cases[] = {
      {"space twice at 4", {"3", "pause", "pause"}, 4},
      {"button 0, then space", {"2", "0", "pause"}, 2},
      {"button 0 twice, then space", {"3", "0", "0", "pause"}, 4},
      {"a speed set by code comes back", {"code 2.5", "pause", "pause"}, 2.5f},
      {"space on a fresh screen", {"pause", "pause"}, 1},
      {"button 1 while paused", {"pause", "1"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opens the scene anew for each case, so no remembered speed carries over. The clock is looked
    // up after that because it belongs to the scene just opened.
    Open();
    Frames(1);
    GameUI* clock = Clock();
    // Copying into a std::string makes the comparisons below look at the text and not at the
    // addresses of the literals.
    for (const std::string press : c.presses) {
      if (press == "pause") clock->TogglePause();
      else if (press == "0") clock->OnClickSpeed0();
      else if (press == "1") clock->OnClickSpeed1();
      else if (press == "2") clock->OnClickSpeed2();
      else if (press == "3") clock->OnClickSpeed3();
      else TheGame::Get()->SetGameSpeedMultiplier(2.5f);
      // A frame after every press lets the clock bar notice a speed that was set past its buttons
      // before the next press uses it.
      Frames(1);
    }
    EXPECT_FLOAT_EQ(Speed(), c.speed);
  }
}

TEST_F(ColonyScreenTest, EscapeOpensThePauseMenuWhichHoldsTheClockUntilEscapeClosesIt) {
  Frames(2);
  Press(engine::KeyCode::Escape);
  ASSERT_TRUE(PauseMenu::instance);
  EXPECT_TRUE(PauseMenu::instance->IsVisible());
  EXPECT_TRUE(PauseMenu::instance->gameObject().activeSelf());
  EXPECT_TRUE(TheGame::Get()->paused);
  EXPECT_TRUE(TheUI::Get()->IsPanelOpened());
  // Taken while the menu is open. A held clock adds nothing at all, so the check after ten frames
  // can ask for exactly the same value.
  const float frozen = SaveData::Get()->day_time;
  Frames(10);
  EXPECT_EQ(SaveData::Get()->day_time, frozen);
  Press(engine::KeyCode::Escape);
  // IsVisible turns false when closing begins, while the object stays active until the fade is
  // over. That is why activeSelf is checked further down, after ten more frames.
  EXPECT_FALSE(PauseMenu::instance->IsVisible());
  EXPECT_FALSE(TheGame::Get()->paused);
  Frames(10);
  EXPECT_GT(SaveData::Get()->day_time, frozen);
  EXPECT_FALSE(PauseMenu::instance->gameObject().activeSelf()) << "faded out";
}

TEST_F(ColonyScreenTest, ASaveMadeFromThePauseMenuLoadsFromIt) {
  Frames(2);
  SaveData::Get()->day = 4;
  SaveData::Get()->day_time = 13.25f;
  // Opening the menu pauses the game, so the time that gets saved is still the one set above.
  TheUI::Get()->OnClickPause();
  ASSERT_TRUE(PauseMenu::instance->OnClickSave());
  // Read after saving, so it is the name that the save was really written under.
  const std::string name = SaveData::Get()->filename;
  EXPECT_TRUE(SaveSystem::DoesFileExist(name));
  EXPECT_EQ(SaveData::GetLastSave(), name);

  // Moves the state away from what was saved. Without this, a load that did nothing would pass the
  // checks below.
  SaveData::Get()->day = 9;
  SaveData::Get()->day_time = 20;
  PauseMenu::instance->OnClickLoad();
  EXPECT_TRUE(TheGame::Get()->paused) << "paused until the scene changes";
  Frames(1);  // the scene loads at the end of this frame
  Frames(1);
  EXPECT_EQ(SaveData::Get()->day, 4);
  // The new scene has already run for a frame, so the time is slightly later than the saved one:
  // at speed 1 a frame adds 144 / 30 = 4.8 game seconds, or about 0.0013 hours, well within the
  // tolerance.
  EXPECT_NEAR(SaveData::Get()->day_time, 13.25f, 0.01f);
  EXPECT_FALSE(TheGame::Get()->paused) << "a new controller";
  EXPECT_FALSE(PauseMenu::instance->IsVisible());
  EXPECT_EQ(Label("ClockBar/Day"), "DAY 4");
}

TEST_F(ColonyScreenTest, ALoadWithNoSaveKeepsTheColonyAndAFailedSaveSaysSo) {
  Frames(2);
  SaveData::Get()->day = 6;
  PauseMenu::instance->Show(false);
  // The test means nothing if an earlier save is lying about, so this is made sure of first.
  ASSERT_FALSE(SaveSystem::DoesFileExist(SaveData::GetLastSave()));
  EXPECT_FALSE(PauseMenu::instance->OnClickLoad());
  EXPECT_EQ(Label("Warning/Text"), "There is no saved game to load");
  // A scene change would happen at the end of a frame, so the check for the kept day has to wait
  // until frames have run.
  Frames(2);
  EXPECT_EQ(SaveData::Get()->day, 6) << "the colony in play is kept";
  EXPECT_TRUE(PauseMenu::instance->IsVisible());

  // A name that leads out of the save folder cannot be saved under. The failure has to reach the
  // player as a warning and the caller as false.
  SaveData::Get()->filename = "../outside";
  EXPECT_FALSE(PauseMenu::instance->OnClickSave());
  EXPECT_EQ(Label("Warning/Text"), "The game could not be saved");
}

TEST_F(ColonyScreenTest, ANewColonyFromThePauseMenuStartsAFreshWorldState) {
  Frames(2);
  SaveData::Get()->day = 7;
  PauseMenu::instance->Show(false);
  // This acts at once, without a question. The question belongs to OnClickAskNew, which is tested
  // further down.
  PauseMenu::instance->OnClickNew();
  Frames(2);
  EXPECT_EQ(SaveData::Get()->day, 1);
  EXPECT_EQ(world->activeSceneName(), "TestColonyUI");
}

TEST_F(ColonyScreenTest, ATimedSceneChangeFadesTheBlackPanelIn) {
  Frames(2);
  TheGame::Get()->TransitionToScene("TestColonyUI", 0);
  ASSERT_TRUE(BlackPanel::instance);
  EXPECT_TRUE(BlackPanel::instance->IsVisible());
  // Three frames are a tenth of a second, far enough in for the panel to be clearly visible and
  // too early for it to be opaque. Both bounds are needed to tell a fade from a jump.
  Frames(3);
  EXPECT_GT(BlackPanel::instance->GetAlpha(), 0.3f);
  EXPECT_LT(BlackPanel::instance->GetAlpha(), 1.0f) << "fading, not at once";
  BlackPanel::instance->ShowText("Leaving", true);
  EXPECT_EQ(Label("BlackPanel/Text"), "Leaving");
  BlackPanel::instance->Hide(true);
  // Hiding also empties the text, so the next scene change does not show an old message.
  EXPECT_EQ(Label("BlackPanel/Text"), "");
}

TEST_F(ColonyScreenTest, TheUnselectButtonShowsWhileSomethingIsSelectedAndClearsIt) {
  Frames(2);
  engine::GameObject* button = world->Find("UICanvas")->FindChild("MainBar/Unselect");
  EXPECT_FALSE(button->activeSelf());
  Selectable* crate = world->Find("Crate")->GetComponent<Selectable>();
  crate->Select();
  // The button follows the selection in its update, so it changes one frame after the selection
  // does, both here and after the click below.
  Frames(1);
  EXPECT_TRUE(button->activeSelf());
  MainBar::instance->OnClickUnselect();
  EXPECT_FALSE(crate->IsSelected());
  Frames(1);
  EXPECT_FALSE(button->activeSelf());
}

TEST_F(ColonyScreenTest, PlacingANewZoneShowsTheBuildHintAndTheUnselectButton) {
  auto* controls = world->CreateObject("Controls")->AddComponent<TestControls>();
  Frames(2);
  engine::GameObject* button = world->Find("UICanvas")->FindChild("MainBar/Unselect");
  engine::GameObject* hint = world->Find("UICanvas")->FindChild("BuildText");
  MainBar::instance->OnClickZone();
  Frames(1);
  EXPECT_TRUE(TheUI::Get()->IsBuildMode());
  EXPECT_TRUE(button->activeSelf());
  EXPECT_TRUE(hint->activeSelf()) << "the colony is a touch device";
  MainBar::instance->OnClickUnselect();
  // The unselect button has to ask for select mode once. These controls merely count it, so the
  // preview is still there afterwards.
  EXPECT_EQ(controls->select_modes, 1);
  // Does by hand what the real controls would do on the way back to select mode. The two frames
  // after it let the preview go and the hint and button notice.
  for (Buildable* preview : world->FindObjectsOfType<Buildable>()) preview->CancelBuild();
  Frames(2);
  EXPECT_FALSE(TheUI::Get()->IsBuildMode());
  EXPECT_FALSE(button->activeSelf());
  EXPECT_FALSE(hint->activeSelf());
}

// The real controls over the scene's ground: a click where the player looks.
class PlacingTest : public ColonyScreenTest {
 protected:
  void SetUp() override {
    ColonyScreenTest::SetUp();
    // The screen size is global, so it is remembered here and put back in TearDown for the tests
    // that follow.
    screen_before = {engine::Screen::width(), engine::Screen::height()};
    engine::Screen::SetSize(1280, 720);
    // The UI gets the same size as the screen. The camera turns world points into pixels of one
    // and the UI tests its buttons against the other, so a mismatch would make a click land
    // elsewhere.
    engine::ui::UISystem::Of(*world)->SetScreenSize({1280, 720});
    controls = world->CreateObject("Controls")->AddComponent<TheControls>();
    Frames(2);
  }
  void TearDown() override {
    engine::Screen::SetSize(screen_before.x, screen_before.y);
    ColonyScreenTest::TearDown();
  }
  // Gives the pixel at which the main camera sees a world point, so a test can say where on the
  // ground to click. It depends on the screen size set in SetUp.
  glm::vec2 ScreenOf(const glm::vec3& p) const {
    const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
  void Click(const glm::vec2& at) {
    // The move is queued first, so the button goes down at the new place. Press and release are
    // queued together before any frame runs, unlike a key in Press.
    engine::Input::QueueMouseMove(at);
    engine::Input::QueueMouseButton(0, true);
    engine::Input::QueueMouseButton(0, false);
    Frames(2);
  }
  static std::vector<Buildable*> Previews() {
    std::vector<Buildable*> out;
    // The list can hold entries that are already placed or on their way out, so those two are
    // filtered. What remains is what the player is still placing.
    for (Buildable* b : Buildable::placing_list)
      if (b->IsBuilding() && !b->killed) out.push_back(b);
    return out;
  }
  bool Shown(const char* path) const { return world->Find("UICanvas")->FindChild(path)->activeSelf(); }

  TheControls* controls = nullptr;
  glm::ivec2 screen_before{1};
};

TEST_F(PlacingTest, AClickWhilePlacingAZonePlacesItThereAndUnselectOrEscapeCancelAPreview) {
  MainBar::instance->OnClickZone();
  Frames(1);
  // The zone is registered as soon as its preview exists, before it is placed, so counting zones
  // alone does not tell the two apart. IsBuilding does.
  ASSERT_EQ(Zone::GetAll().size(), 1u);
  Zone* zone = Zone::GetAll().front();
  ASSERT_TRUE(zone->buildable->IsBuilding());
  const glm::vec3 spot(4, 0, 3);
  // A click over a button would go to the UI and place nothing, so the spot has to be on open
  // ground for the rest to mean anything.
  ASSERT_FALSE(controls->IsOverUIAt(ScreenOf(spot)));
  Click(ScreenOf(spot));
  EXPECT_FALSE(zone->buildable->IsBuilding()) << "placed";
  // The tolerance allows for the way there and back: the point is turned into a pixel by the
  // camera and found on the ground again by the controls.
  EXPECT_NEAR(zone->transform().position().x, spot.x, 0.05);
  EXPECT_NEAR(zone->transform().position().z, spot.z, 0.05);
  EXPECT_EQ(zone->SData()->scene, "TestColonyUI");
  // Placing ends with the new zone selected and the controls back in select mode, so the next
  // click picks something and does not place again.
  EXPECT_TRUE(zone->GetSelectable()->IsSelected());
  EXPECT_EQ(controls->GetSelectMode(), SelectMode::Select);
  Frames(1);
  EXPECT_FALSE(Shown("BuildText"));

  // A second zone button press while placing keeps one preview, not two.
  MainBar::instance->OnClickZone();
  MainBar::instance->OnClickZone();
  Frames(1);
  // The zone placed above does not count here, because it is no longer being built.
  EXPECT_EQ(Previews().size(), 1u);
  EXPECT_TRUE(Shown("BuildText") && Shown("MainBar/Unselect"));
  MainBar::instance->OnClickUnselect();
  Frames(2);
  EXPECT_TRUE(Previews().empty()) << "unselect cancels the preview";
  EXPECT_FALSE(Shown("BuildText") || Shown("MainBar/Unselect"));
  EXPECT_EQ(controls->GetSelectMode(), SelectMode::Select);

  MainBar::instance->OnClickZone();
  Frames(1);
  // Two things listen for Escape, the preview and the pause menu, and one press may serve just one
  // of them.
  Press(engine::KeyCode::Escape);
  Frames(1);
  EXPECT_TRUE(Previews().empty()) << "Escape cancels it too";
  EXPECT_FALSE(PauseMenu::instance->IsVisible()) << "and does not open the pause menu with it";
  EXPECT_FALSE(Shown("BuildText"));
  // The cancelled previews were registered as zones too, so they have to leave this list again
  // when they go.
  EXPECT_EQ(Zone::GetAll().size(), 1u) << "only the placed zone is left";
}

TEST_F(ColonyScreenTest, EscapeClosesTheTopPanelFirstAndOpensThePauseMenuOnlyWhenNoneIsLeft) {
  Frames(2);
  ASSERT_TRUE(PauseMenu::instance && ConfirmPanel::Get());
  PauseMenu::instance->Show(false);
  // The answer does nothing, since it is the order of closing that matters here.
  ConfirmPanel::Get()->Ask("Sure?", "Yes", [] {});
  Frames(1);
  // One press closes one panel. Were both closed by the same key, the check on the pause menu
  // below would fail.
  Press(engine::KeyCode::Escape);
  EXPECT_FALSE(ConfirmPanel::Get()->IsVisible()) << "the question, drawn over the menu, goes first";
  EXPECT_TRUE(PauseMenu::instance->IsVisible());
  Press(engine::KeyCode::Escape);
  EXPECT_FALSE(PauseMenu::instance->IsVisible());
  // Lets the menu finish closing before the next press, so that press finds nothing open and has
  // to bring the menu up anew.
  Frames(10);
  EXPECT_FALSE(TheGame::Get()->paused);
  Press(engine::KeyCode::Escape);
  EXPECT_TRUE(PauseMenu::instance->IsVisible()) << "nothing else open: the pause menu";
}

TEST_F(ColonyScreenTest, NewColonyAndLoadAskFirstAndASaveSaysSoOnTheMenu) {
  Frames(2);
  SaveData::Get()->day = 7;
  PauseMenu::instance->Show(false);
  Frames(1);
  ConfirmPanel* confirm = ConfirmPanel::Get();
  ASSERT_TRUE(confirm);
  EXPECT_EQ(Label("PauseMenu/Window/Message"), "");
  // The save holds day 7. The loop then sets day 8, and a new colony starts at day 1, so the day
  // alone tells which of the three states is in play.
  ASSERT_TRUE(PauseMenu::instance->OnClickSave());
  EXPECT_EQ(Label("PauseMenu/Window/Message"), "Game saved");

  struct Case {
    // A pointer to the menu's method lets both buttons go through the same steps: ask, wait,
    // refuse.
    void (PauseMenu::*button)();
    const char* yes;
  };
  for (const Case c : {Case{&PauseMenu::OnClickAskNew, "New colony"}, Case{&PauseMenu::OnClickAskLoad, "Load"}}) {
    SaveData::Get()->day = 8;
    (PauseMenu::instance.get()->*c.button)();
    // The frames give a load or a new colony that started too early time to take effect and show
    // in the day.
    Frames(2);
    EXPECT_EQ(SaveData::Get()->day, 8) << c.yes << ": nothing happens before the answer";
    ASSERT_TRUE(confirm->IsVisible()) << c.yes;
    EXPECT_EQ(Label("ConfirmPanel/Window/Yes/Label"), c.yes);
    // Just the presence of a question is checked, so its wording can change without touching the
    // test.
    EXPECT_FALSE(Label("ConfirmPanel/Window/Question").empty());
    confirm->OnClickNo();
    Frames(2);
    EXPECT_EQ(SaveData::Get()->day, 8) << c.yes << ": no keeps the colony";
    EXPECT_FALSE(confirm->IsVisible());
  }
  PauseMenu::instance->OnClickAskLoad();
  // The panel is fetched again and not taken from the pointer above, and so it is after the load,
  // which replaces the scene and its panels.
  ConfirmPanel::Get()->OnClickYes();
  Frames(2);
  EXPECT_EQ(SaveData::Get()->day, 7) << "yes loads the save";
  PauseMenu::instance->Show(false);
  EXPECT_EQ(Label("PauseMenu/Window/Message"), "") << "a fresh menu says nothing yet";
  PauseMenu::instance->OnClickAskNew();
  ConfirmPanel::Get()->OnClickYes();
  Frames(2);
  EXPECT_EQ(SaveData::Get()->day, 1) << "yes starts a new colony";
}

TEST_F(ColonyScreenTest, AWarningSetsTheBannerTextAndPlaysItsAnimation) {
  Frames(2);
  TheUI::Get()->ShowWarning("Storage full");
  EXPECT_EQ(Label("Warning/Text"), "Storage full");
  EXPECT_TRUE(TheUI::Get()->warning->IsPlaying());
  // A fifth of a second into the animation the banner has to be almost fully shown, and not
  // already fading out.
  Frames(6);
  EXPECT_GT(world->Find("UICanvas")->FindChild("Warning")->GetComponent<engine::ui::CanvasGroup>()->alpha, 0.9f);
}

TEST_F(ColonyScreenTest, ATouchDeviceShowsNoTooltipHoweverLongThePointerRests) {
  Frames(2);
  TooltipTarget* crate = world->Find("Crate")->GetComponent<TooltipTarget>();
  // The enter event is handed to the target directly, so no real pointer position is involved.
  crate->OnPointerEnter({});
  Frames(30);
  // The target does know that it is hovered, so the tooltip is held back by the kind of device and
  // not by a missed event. One second has passed by now.
  EXPECT_TRUE(crate->IsHover());
  EXPECT_FALSE(TooltipBox::instance->IsVisible());
}

TEST_F(ColonyScreenTest, TheTooltipBoxShowsATargetUntilItIsNoLongerHovered) {
  Frames(2);
  TooltipTarget* crate = world->Find("Crate")->GetComponent<TooltipTarget>();
  // The hover has to be set before the box is shown, because the box closes itself on a frame in
  // which its target is not hovered.
  crate->OnPointerEnter({});
  TooltipBox* box = TooltipBox::instance.get();
  // Shown directly, which goes past the check that keeps tooltips off a touch device.
  box->Show(*crate);
  box->SetSize(400, 200, 30);
  EXPECT_TRUE(box->IsVisible());
  EXPECT_EQ(Label("TooltipBox/Box/Title"), "Crate");
  EXPECT_EQ(Label("TooltipBox/Box/Desc"), "Supplies");
  // The crate has neither a cost nor a sprite, so both parts are switched off and leave no empty
  // space.
  EXPECT_FALSE(box->cost_group->activeSelf());
  EXPECT_FALSE(box->icon->gameObject().activeSelf()) << "no sprite";
  EXPECT_EQ(box->box->size(), glm::vec2(400, 200));
  Frames(2);
  EXPECT_TRUE(box->IsVisible());
  crate->OnPointerExit({});
  Frames(1);
  EXPECT_FALSE(box->IsVisible());
  // The box lets go of its target when it closes, so it does not hold on to one that may be gone
  // later.
  EXPECT_FALSE(box->current);
  // Undoes the size given above, so one large tooltip does not stretch the next.
  box->ResetSize();
  EXPECT_EQ(box->box->size(), glm::vec2(350, 140));
}

// The pointer is measured from the centre of the canvas. A pivot of 1 puts the box to the left of
// or below the pointer, and 0 to the right or above.
TEST(TooltipBoxAnchoring, TheBoxOpensTowardsTheCanvasCentre) {
  const glm::vec2 canvas(1280, 720);
  struct Case {
    glm::vec2 pointer, pivot;
  };
  // The thresholds are a quarter of the canvas and count as reached: x from 1280 / 4 = 320 and y
  // from -720 / 4 = -180. One unit less on both axes, at (319, -181), turns the box the other way.
  const Case cases[] = {
      {{400, 300}, {1, 1}},   // top right: hangs below and to the left
      {{-400, -300}, {0, 0}},  // bottom left: above and to the right
      {{320, -180}, {1, 1}},  // on both thresholds
      {{319, -181}, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(TooltipBox::PivotFor(c.pointer, canvas), c.pivot) << c.pointer.x;
}

}  // namespace
}  // namespace Quarrow::Testing
