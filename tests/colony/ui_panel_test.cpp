// Panels: fading in and out, deactivating once hidden, refreshing only while visible; select
// panels chosen by priority, hiding when their object goes, and keeping a selection that
// another select panel took while they faded out.
#include <gtest/gtest.h>

#include "colony/ui/MainBar.h"
#include "colony/ui/SelectPanel.h"
#include "colony/ui/TheUI.h"
#include "colony/ui/UISlotPanel.h"
#include "colony/world/Selectable.h"
#include "ui_test_support.h"

namespace Quarrow::Testing {
namespace {

// Exercises the life cycle of a panel, from fade to refresh to deactivation, and the rules that
// pick which panel shows a selected object. Small panel subclasses either count callbacks or
// expose the choice a panel makes, and the fixture builds and starts them in a test world. Time
// moves only when a test steps that world, so visibility asserted right after a call is immediate,
// while fades, deactivation and self-hiding need frames. Tests of automatic selection or of the
// main bar start a TheUI before making their panels.
class CountingPanel : public UISlotPanel {
 public:
  int refreshes = 0, after_hides = 0;
  void RefreshPanel() override { ++refreshes; }
  void AfterHide() override {
    ++after_hides;
    // Read before the base handler runs, so it records the alpha at which the fade ended.
    alpha_at_after_hide = GetAlpha();
    UISlotPanel::AfterHide();
  }
  float alpha_at_after_hide = -1;
};

// Accepts the objects whose name starts with `accepts`; "" accepts every object.
class TestSelectPanel : public SelectPanel {
 public:
  int priority = 0;
  std::string accepts;
  int GetPriority() const override { return priority; }
  // Searching backwards from position 0 can match only at the start, so "Hut" accepts "Hut 2" but
  // not "Old Hut". An empty prefix matches at 0 for every name.
  bool IsShowable(Selectable& s) const override { return s.gameObject().name().rfind(accepts, 0) == 0; }
};

// A domain panel the main bar opens.
class OpenedPanel : public UIPanel, public MainBarPanel {
 public:
  MainBarButton button = MainBarButton::Build;
  MainBarButton OpenedBy() const override { return button; }
};

class PanelTest : public UITest {
 protected:
  // The panel is started before it is returned, so whatever a test sets on it, such as priority or
  // display_speed, is written after the start.
  template <class P>
  P* Panel(const std::string& name) {
    engine::GameObject* o = MakeUI<engine::ui::CanvasGroup, P>(name, {0, 0}, {200, 200});
    Start(o);
    return o->GetComponent<P>();
  }
  Selectable* Thing(const std::string& name) {
    engine::GameObject* o = Make<Selectable, UniqueID>(name);
    Start(o);
    return o->GetComponent<Selectable>();
  }
};

TEST_F(PanelTest, StartsHiddenAndItsFirstUpdateDeactivatesIt) {
  CountingPanel* panel = Panel<CountingPanel>("Panel");
  EXPECT_FALSE(panel->IsVisible());
  EXPECT_EQ(panel->GetAlpha(), 0.0f);
  EXPECT_EQ(panel->canvas_group->alpha, 0.0f);
  world->Step(kFrame);
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_EQ(panel->after_hides, 1);
  world->Step(kFrame);
  EXPECT_EQ(panel->after_hides, 1) << "an inactive panel gets no more frames";
}

TEST_F(PanelTest, FadesInOverPointTwoSecondsAndOutUntilItDeactivates) {
  CountingPanel* panel = Panel<CountingPanel>("Panel");
  // Lets the starting hide finish, so that Show has to reactivate an inactive object.
  world->Step(kFrame);
  panel->Show(false);
  EXPECT_TRUE(panel->gameObject().activeSelf());
  EXPECT_TRUE(panel->IsVisible());
  // Half of the 0.2 s fade, hence alpha 0.5: already visible, not yet fully visible.
  Wait(0.1f);
  EXPECT_NEAR(panel->GetAlpha(), 0.5f, 1e-4f);
  EXPECT_FALSE(panel->IsFullyVisible());
  Wait(0.1f);
  EXPECT_FLOAT_EQ(panel->GetAlpha(), 1.0f);
  EXPECT_TRUE(panel->IsFullyVisible());
  EXPECT_FLOAT_EQ(panel->canvas_group->alpha, 1.0f);

  // The starting hide has already called AfterHide once, so the count is cleared to measure this
  // fade alone.
  panel->after_hides = 0;
  panel->Hide(false);
  // 0.15 s is short of the 0.2 s fade and the next 0.1 s carries it past the end, so deactivation
  // must fall between the two checks.
  Wait(0.15f);
  EXPECT_TRUE(panel->gameObject().activeSelf()) << "still fading out";
  EXPECT_EQ(panel->after_hides, 0);
  Wait(0.1f);
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_EQ(panel->after_hides, 1);
  EXPECT_LT(panel->alpha_at_after_hide, 0.01f);
}

TEST_F(PanelTest, InstantOrSpeedlessShowsAndHidesAtOnceAndCallsTheLists) {
  // Either condition alone must skip the fade: instant with a normal speed, or not instant with
  // speed 0. No frame is stepped in the loop, so the alpha has to change inside the calls.
  for (const auto& [instant, speed] : {std::pair(true, 5.0f), std::pair(false, 0.0f)}) {
    SCOPED_TRACE(speed);
    CountingPanel* panel = Panel<CountingPanel>("Panel");
    panel->display_speed = speed;
    int shows = 0, hides = 0;
    panel->onShow.Add([&] { ++shows; });
    panel->onHide.Add([&] { ++hides; });
    panel->Show(instant);
    EXPECT_TRUE(panel->IsFullyVisible());
    panel->Hide(instant);
    EXPECT_EQ(panel->GetAlpha(), 0.0f);
    panel->SetVisible(false);  // already hidden: nothing
    // The second show. With the SetVisible above ignored, the totals are two shows and one hide.
    panel->Toggle(instant);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(hides, 1);
  }
}

TEST_F(PanelTest, RefreshesEveryTenthOfASecondOnlyWhileVisible) {
  CountingPanel* panel = Panel<CountingPanel>("Panel");
  world->Step(kFrame);
  panel->Show(true);
  Wait(1.0f);
  // 0.1 s is passed every third frame of 0.05 s (the timer must exceed it).
  EXPECT_GE(panel->refreshes, 6);
  // One second is 20 frames: a refresh every third frame gives 6, and every second frame, should
  // rounding let 0.1 s pass early, gives 10.
  EXPECT_LE(panel->refreshes, 10);
  const int shown = panel->refreshes;
  // While fading the object is still active and gets frames, so the refresh must depend on
  // visibility rather than on the object being active.
  panel->Hide(false);
  Wait(0.15f);
  ASSERT_TRUE(panel->gameObject().activeSelf()) << "fading out";
  Wait(1.0f);
  EXPECT_EQ(panel->refreshes, shown) << "no refresh once hidden, fading or not";
}

TEST_F(PanelTest, TheBestShowablePanelWinsAndTheFirstOfEqualsWins) {
  struct Case {
    std::vector<int> priorities;
    std::vector<std::string> accepts;
    int shown;  // index, -1 for none
  };
  // The object is named "Thing", so a panel accepting "Other" is out. Of priorities 1, 3, 2 the
  // second panel wins, but once it accepts only "Other" the third wins with 2.
  const Case cases[] = {
      {{5, 5}, {"", ""}, 0},
      {{1, 3, 2}, {"", "", ""}, 1},
      {{1, 3, 2}, {"", "Other", ""}, 2},
      {{-999, -1000}, {"", ""}, -1},  // nothing above the starting bar
      {{4}, {"Other"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.priorities));
    // A fresh world keeps the panels of earlier cases from competing.
    NewWorld();
    std::vector<TestSelectPanel*> made;
    for (size_t i = 0; i < c.priorities.size(); ++i) {
      made.push_back(Panel<TestSelectPanel>("P" + std::to_string(i)));
      made.back()->priority = c.priorities[i];
      made.back()->accepts = c.accepts[i];
    }
    Selectable* thing = Thing("Thing");
    EXPECT_EQ(SelectPanel::Show(*thing), c.shown >= 0);
    for (size_t i = 0; i < made.size(); ++i) {
      // With shown at -1 no index matches, so every panel must be hidden and hold no reference to
      // the object.
      EXPECT_EQ(made[i]->IsVisible(), int(i) == c.shown) << i;
      EXPECT_EQ(made[i]->select.get() == thing, int(i) == c.shown) << i;
    }
  }
}

TEST_F(PanelTest, APanelWhoseObjectIsGoneOrUnselectedHidesItself) {
  TestSelectPanel* panel = Panel<TestSelectPanel>("Panel");
  Selectable* thing = Thing("Thing");
  world->Step(kFrame);
  // Selected first, because a panel whose object is not selected hides itself on a later frame.
  thing->Select();
  panel->ShowSelectable(thing);
  world->Step(kFrame);
  EXPECT_TRUE(panel->IsVisible());
  world->Destroy(&thing->gameObject());
  world->Step(kFrame);  // removed at the end of this frame
  // The object still exists during the previous frame, so the panel can notice its absence only in
  // this one.
  world->Step(kFrame);
  EXPECT_FALSE(panel->IsVisible());
  EXPECT_FALSE(panel->select);

  Selectable* other = Thing("Other");
  other->Select();
  panel->ShowSelectable(other);
  world->Step(kFrame);
  other->Unselect();
  world->Step(kFrame);
  EXPECT_FALSE(panel->IsVisible());
}

// Selecting an object of another kind straight after the first: the first kind's panel fades
// out while the second one shows the new selection, which must survive the end of that fade.
TEST_F(PanelTest, AFadeOutKeepsTheSelectionAnotherSelectPanelShows) {
  Start(Make<TheUI>("UI"));
  TestSelectPanel* buildings = Panel<TestSelectPanel>("Buildings");
  buildings->accepts = "Hut";
  TestSelectPanel* people = Panel<TestSelectPanel>("People");
  people->accepts = "Ann";
  Selectable* hut = Thing("Hut");
  Selectable* ann = Thing("Ann");
  world->Step(kFrame);

  hut->Select();
  EXPECT_TRUE(buildings->IsVisible());
  // Longer than the fade, so the first panel is fully shown before the selection changes.
  Wait(0.3f);
  // Clearing first matters: with two objects selected, no select panel would show.
  Selectable::UnselectAll();
  ann->Select();
  EXPECT_FALSE(buildings->IsVisible());
  EXPECT_TRUE(people->IsVisible());
  // Covers the whole fade-out and the AfterHide that ends it, the moment at which the selection
  // could be lost.
  Wait(0.5f);
  EXPECT_FALSE(buildings->gameObject().activeSelf()) << "faded out";
  EXPECT_TRUE(ann->IsSelected());
  EXPECT_TRUE(people->IsVisible());

  // With no select panel left showing it, the end of a fade-out clears the selection.
  people->Hide(false);
  Wait(0.5f);
  EXPECT_FALSE(ann->IsSelected());
}

TEST_F(PanelTest, TwoObjectsSelectedShowNoSelectPanel) {
  Start(Make<TheUI>("UI"));
  TestSelectPanel* panel = Panel<TestSelectPanel>("Panel");
  Selectable* a = Thing("A");
  Selectable* b = Thing("B");
  world->Step(kFrame);
  a->Select();
  EXPECT_TRUE(panel->IsVisible());
  b->Select();
  EXPECT_FALSE(panel->IsVisible());
}

TEST_F(PanelTest, TheMainBarOpensTheHiddenPanelsThatAnswerItsButtons) {
  Start(Make<TheUI>("UI"));
  MainBar* bar = Panel<MainBar>("Bar");
  OpenedPanel* build = Panel<OpenedPanel>("Build");
  OpenedPanel* tech = Panel<OpenedPanel>("Tech");
  // OpenedPanel answers Build by default, so without this the build button would open both panels.
  tech->button = MainBarButton::Tech;
  world->Step(kFrame);
  ASSERT_FALSE(build->gameObject().activeSelf()) << "hidden panels are inactive";
  bar->OnClickBuild();
  EXPECT_TRUE(build->IsVisible());
  EXPECT_FALSE(tech->IsVisible());
  bar->OnClickWork();  // no panel answers: nothing
  EXPECT_FALSE(TheUI::Get()->IsPanelOpened());
  bar->OnClickTech();
  EXPECT_TRUE(tech->IsVisible());
  EXPECT_TRUE(TheUI::Get()->IsPanelOpened());
  bar->OnClickTech();
  EXPECT_FALSE(tech->IsVisible()) << "the technology button toggles";
}

}  // namespace
}  // namespace Quarrow::Testing
