// What the player's clicks and taps do on the world: select what is under the pointer, order a
// selected colonist to a target or a spot, clear the selection, leave the interface alone, draw
// a box, and keep to the preview in build mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colony/buildings/Buildable.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "input_test_support.h"

namespace Quarrow::Testing {
namespace {

using engine::Input;

// Every list of TheControls a click can raise, in the order they came.
struct Heard {
  std::vector<std::string> calls;
  Selectable* target = nullptr;
  glm::vec3 point{0.0f};

  // The listeners capture this and are not removed again, so a Heard must stay in place and alive
  // while its controls can still raise them. The ones for onSelect and onRelease go around Note,
  // so they leave target and point as they were.
  explicit Heard(TheControls& c) {
    c.onClick.Add([this](glm::vec3 p) { Note("click", p); });
    c.onClickFloor.Add([this](glm::vec3 p) { Note("click floor", p); });
    c.onClickSelect.Add([this](Selectable* s, glm::vec3 p) { Note("click select", p, s); });
    c.onRClick.Add([this](glm::vec3 p) { Note("right click", p); });
    c.onRClickFloor.Add([this](glm::vec3 p) { Note("order floor", p); });
    c.onRClickSelect.Add([this](Selectable* s, glm::vec3 p) { Note("order select", p, s); });
    c.onSelect.Add([this] { calls.push_back("select"); });
    c.onRelease.Add([this](glm::vec3) { calls.push_back("release"); });
  }
  void Note(const char* what, glm::vec3 p, Selectable* s = nullptr) {
    calls.push_back(what);
    point = p;
    // Floor calls pass no target, so target keeps the last object hit; check it right after a
    // click on an object.
    if (s) target = s;
  }
  // Hands over the list and empties it, so each comparison covers just the calls since the
  // previous one.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

// Two colonists, a wolf that is no colonist and a tree stand apart on the ground, so that a click
// aimed at one hits that one alone. The positions matter: the selection box test below relies on
// them.
class ClickTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    colonist = SelectOf(Person("Colonist", {-6, 0, 0}, true));
    other = SelectOf(Person("Second colonist", {-11, 0, 0}, true));
    wolf = SelectOf(Person("Wolf", {-3, 0, -2}, false));
    tree = Thing("Tree", {-9, 0, -3});
    Frames(1);
  }
  // Aims 1 unit above the object's origin, so the pointer meets its body rather than the ground at
  // its foot.
  glm::vec2 On(const Selectable* s) const { return ScreenOf(s->transform().position() + glm::vec3(0, 1, 0)); }
  std::vector<Selectable*> Selected() const { return Selectable::GetAllSelected(); }

  Selectable* colonist = nullptr;
  Selectable* other = nullptr;
  Selectable* wolf = nullptr;
  Selectable* tree = nullptr;
};

TEST_F(ClickTest, AClickSelectsWhatIsUnderThePointerAndAnotherClickElsewhereChangesIt) {
  Heard heard(*controls);
  Click(On(tree));
  EXPECT_EQ(Selected(), std::vector<Selectable*>{tree});
  // The general click is heard first, then the selection change, then what was hit; the release of
  // the button comes last.
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"click", "select", "click select", "release"}));
  EXPECT_EQ(heard.target, tree);
  Click(On(wolf));
  EXPECT_EQ(Selected(), std::vector<Selectable*>{wolf}) << "nothing that takes orders was selected";
  Click(ScreenOf({-20, 0, -25}));  // bare ground far behind everything
  EXPECT_TRUE(Selected().empty());
  // Covers both clicks since the last Take. The one on bare ground also raises select, since
  // clearing a selection is a change too.
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"click", "select", "click select", "release", "click", "select",
                                                    "click floor", "release"}));
}

TEST_F(ClickTest, WhatThePointerIsOnWinsOverWhatStandsAtTheFloorPointBehindIt) {
  // Clicked at its middle, the colonist hides the floor 4 units behind it, where a rock lies.
  const glm::vec2 at = ScreenOf({-6, 1, 0});
  // The rock is put exactly where the same screen point meets the floor, so picking by floor
  // position would find it instead of the colonist.
  Selectable* rock = Thing("Rock behind", controls->GetWorldPosAt(at));
  Frames(1);
  Click(at);
  EXPECT_EQ(Selected(), std::vector<Selectable*>{colonist});
  Click(ScreenOf(rock->transform().position() + glm::vec3(0, 1, 0)));
  EXPECT_EQ(Selected(), std::vector<Selectable*>{colonist}) << "the rock, clicked itself, is an order's target";
  // A swipe that ends where it began is a tap, and a finger must pick by the same rule as the
  // mouse.
  Swipe(at, at);
  EXPECT_EQ(Selected(), std::vector<Selectable*>{colonist});
}

TEST_F(ClickTest, WithAColonistSelectedAClickOrdersItAndKeepsTheSelection) {
  Click(On(colonist));
  ASSERT_EQ(Selected(), std::vector<Selectable*>{colonist});
  Heard heard(*controls);
  Click(On(tree));
  // No select among the calls: with a colonist selected, an object that is no colonist raises the
  // order list instead of the click select one.
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"click", "order select", "release"}));
  EXPECT_EQ(heard.target, tree);
  Click(On(wolf));  // a character that is no colonist is a target too
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"click", "order select", "release"}));
  EXPECT_EQ(heard.target, wolf);
  const glm::vec3 spot(-14, 0, -6);
  Click(ScreenOf(spot));
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"click", "order floor", "release"}));
  EXPECT_NEAR(heard.point.x, spot.x, 0.05);
  EXPECT_NEAR(heard.point.z, spot.z, 0.05);
  EXPECT_EQ(Selected(), std::vector<Selectable*>{colonist});

  // Another colonist is picked, not ordered; with shift it joins the selection.
  Click(On(other));
  EXPECT_EQ(Selected(), std::vector<Selectable*>{other});
  Input::QueueKey(engine::KeyCode::LeftShift, true);
  Click(On(colonist));
  // The order matters here: the one already selected comes first, the one added with shift after
  // it.
  EXPECT_EQ(Selected(), (std::vector<Selectable*>{other, colonist}));
}

TEST_F(ClickTest, ARightClickOrATapOnBareGroundClearsTheSelection) {
  Click(On(colonist));
  Heard heard(*controls);
  Click(On(tree), 1);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(heard.Take(), std::vector<std::string>{"right click"});
  EXPECT_FALSE(controls->IsMouseHoldRight());

  Swipe(On(tree), On(tree));
  EXPECT_EQ(Selected(), std::vector<Selectable*>{tree}) << "a tap selects";
  Swipe(ScreenOf({-20, 0, -25}), ScreenOf({-20, 0, -25}));
  EXPECT_TRUE(Selected().empty());
  Swipe(On(colonist), On(colonist));
  Swipe(ScreenOf({-14, 0, -6}), ScreenOf({-14, 0, -6}));
  EXPECT_EQ(Selected(), std::vector<Selectable*>{colonist}) << "with a colonist, a tap on the ground moves it";
  // Four taps in a row: tree, bare ground, colonist, ground. A tap raises no release, and the last
  // one gives an order floor because a colonist is selected by then.
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"click", "select", "click select", "click", "select",
                                                    "click floor", "click", "select", "click select", "click",
                                                    "order floor"}));
}

TEST_F(ClickTest, AMouseStandingInForAFingerOrdersOnceAsATap) {
  Click(On(colonist));
  Input::SetMouseStandsInForTouch(true);
  Heard heard(*controls);
  Click(ScreenOf({-14, 0, -6}));
  Frames(1);
  Input::SetMouseStandsInForTouch(false);
  // The missing release marks it as a tap; a press handled both as mouse and as finger would have
  // ordered twice.
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"click", "order floor"}));
}

TEST_F(ClickTest, PressesOnTheInterfaceNeverReachTheWorld) {
  engine::GameObject* canvas = world->CreateObject("Canvas");
  canvas->AddComponent<engine::ui::RectTransform>();
  // With the reference resolution equal to the screen size, the panel's size in canvas units is
  // its size in pixels, so centred at 0.5 it covers the whole screen.
  canvas->AddComponent<engine::ui::Canvas>()->reference_resolution = glm::vec2(kWidth, kHeight);
  engine::GameObject* panel = world->CreateObject("Panel", canvas);
  auto* rect = panel->AddComponent<engine::ui::RectTransform>();
  rect->anchor_min = rect->anchor_max = glm::vec2(0.5f);
  rect->size_delta = glm::vec2(kWidth, kHeight);
  panel->AddComponent<engine::ui::Image>();
  Frames(1);
  Heard heard(*controls);
  Click(On(tree));
  Click(On(tree), 1);
  Swipe(On(tree), On(tree));
  // Three presses, one release: it comes from the left button alone, not from the right click or
  // the tap.
  EXPECT_EQ(heard.Take(), std::vector<std::string>{"release"}) << "only the button coming up is heard";
  EXPECT_TRUE(Selected().empty());
  EXPECT_TRUE(controls->IsMouseOverUI());
  engine::Input::QueueMouseMove(On(tree));
  engine::Input::QueueMouseButton(0, true);
  Frames(2);
  EXPECT_FALSE(controls->IsMouseHold()) << "a press on the interface holds no pointer on the world";
}

// A world object that answers clicks itself, as a building slot's marker does.
class ClickableMarker : public engine::Component, public engine::ui::PointerClickHandler {
 public:
  int clicks = 0;
  void OnPointerClick(const engine::ui::PointerEventData&) override { ++clicks; }
};

TEST_F(ClickTest, AnObjectThatTakesClicksItselfGetsThemAndTheWorldDoesNot) {
  engine::GameObject* marker = Make<ClickableMarker>("Marker", {-14, 0, -6});
  // A plate just 0.1 high is what the pointer hits; the click below is aimed at y 0.05 to meet it.
  marker->AddComponent<engine::BoxCollider>()->SetSize({2, 0.1f, 2});
  Start(marker);
  Click(On(colonist));
  Heard heard(*controls);
  Click(ScreenOf({-14, 0.05f, -6}));
  EXPECT_EQ(marker->GetComponent<ClickableMarker>()->clicks, 1);
  EXPECT_EQ(heard.Take(), std::vector<std::string>{"release"}) << "no order, no selection change";
  EXPECT_EQ(Selected(), std::vector<Selectable*>{colonist});
}

TEST_F(ClickTest, ADragIsASelectionBoxThatPicksTheColonistsInItAndAnEmptyOneKeepsTheSelection) {
  Click(On(colonist));
  Heard heard(*controls);
  // The two frames with the button down let the box begin at a before the pointer moves on; the
  // move and the release get a frame each, so the box reaches b before it is closed.
  auto Drag = [&](const glm::vec3& a, const glm::vec3& b) {
    Input::QueueMouseMove(ScreenOf(a));
    Input::QueueMouseButton(0, true);
    Frames(2);
    Input::QueueMouseMove(ScreenOf(b));
    Frames(1);
    Input::QueueMouseButton(0, false);
    Frames(1);
  };
  // The tree and the wolf stand in this box, no colonist: the colonist stays selected.
  Input::QueueMouseMove(ScreenOf({-14, 0, -2}));
  Input::QueueMouseButton(0, true);
  Frames(2);
  EXPECT_TRUE(controls->IsMouseHold());
  EXPECT_TRUE(controls->IsSelecting());
  EXPECT_NEAR(controls->GetSelectionStart().x, -14, 0.05);
  Input::QueueMouseMove(ScreenOf({-2, 0, -8}));
  Frames(1);
  EXPECT_NEAR(controls->GetSelectionEnd().z, -8, 0.05);
  EXPECT_TRUE(controls->IsSelectionBox());
  Input::QueueMouseButton(0, false);
  Frames(1);
  EXPECT_FALSE(controls->IsSelecting() || controls->IsMouseHold());
  EXPECT_EQ(Selected(), (std::vector<Selectable*>{colonist})) << "a box with nobody in it changes nothing";
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"release"}));

  // Around both colonists (and the tree between them): the two colonists, nothing else.
  Drag({-13, 0, 2}, {-4, 0, -4});
  // The box spans x -13 to -4 and z 2 to -4, which takes in the colonists at x -11 and -6 and the
  // tree at -9, but not the wolf at -3. The order of the two is left open.
  EXPECT_EQ(Selected().size(), 2u);
  EXPECT_TRUE(colonist->IsSelected() && other->IsSelected());
  EXPECT_FALSE(tree->IsSelected());
  // One select for both colonists together, and no click.
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"select", "release"}));

  // Around one of them: that one alone, or added to the selection while shift is held.
  Drag({-13, 0, 2}, {-9, 0, -2});
  EXPECT_EQ(Selected(), (std::vector<Selectable*>{other}));
  Input::QueueKey(engine::KeyCode::LeftShift, true);
  // Covers only the colonist at x -6; shift keeps the other one from the previous box.
  Drag({-8, 0, 2}, {-4, 0, -2});
  Input::QueueKey(engine::KeyCode::LeftShift, false);
  Frames(1);
  EXPECT_TRUE(colonist->IsSelected() && other->IsSelected());
}

TEST_F(ClickTest, BuildModeKeepsTheFirstPreviewWhichFollowsThePointerWhileHeld) {
  engine::GameObject* a = Start(Make<Buildable>("Preview"));
  engine::GameObject* b = Start(Make<Buildable>("Second preview"));
  Click(On(colonist));
  a->GetComponent<Buildable>()->StartBuild();
  EXPECT_TRUE(Selected().empty()) << "build mode clears the selection";
  // A second preview cannot take over while the first is being placed: the call changes nothing
  // and selected_buildable stays with a.
  controls->SetBuildMode(*b->GetComponent<Buildable>());
  EXPECT_EQ(controls->GetSelectMode(), SelectMode::Build);
  EXPECT_EQ(controls->selected_buildable.get(), a->GetComponent<Buildable>());

  Heard heard(*controls);
  const glm::vec3 spot(-12, 0, -4);
  Input::QueueMouseMove(ScreenOf(spot));
  Input::QueueMouseButton(0, true);
  Frames(2);
  EXPECT_NEAR(a->transform().position().x, spot.x, 0.05);
  EXPECT_NEAR(a->transform().position().z, spot.z, 0.05);
  EXPECT_TRUE(a->GetComponent<Buildable>()->visible_set) << "shown while the pointer is held";
  Input::QueueMouseButton(0, false);
  Frames(2);
  EXPECT_TRUE(Selected().empty()) << "a click in build mode picks nothing";
  // The click is still announced to listeners in build mode; what is missing is the select call.
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"click", "click floor", "release"}));
  EXPECT_FALSE(a->GetComponent<Buildable>()->IsBuilding()) << "the click places the preview where it stands";
  EXPECT_NEAR(a->transform().position().x, spot.x, 0.05);
  EXPECT_EQ(controls->GetSelectMode(), SelectMode::Select);

  b->GetComponent<Buildable>()->StartBuild();
  // A Ref turns false once its object is destroyed, which the raw pointer b cannot show.
  engine::Ref<engine::GameObject> preview(b);
  Click(On(tree), 1);  // a right click cancels the preview
  EXPECT_EQ(controls->GetSelectMode(), SelectMode::Select);
  EXPECT_FALSE(preview) << "the preview is gone";
  controls->SetSelectMode();
  EXPECT_EQ(controls->GetSelectMode(), SelectMode::Select);

  // A preview that is simply removed does not leave the controls in build mode.
  b = Start(Make<Buildable>("Third preview"));
  b->GetComponent<Buildable>()->StartBuild();
  ASSERT_EQ(controls->GetSelectMode(), SelectMode::Build);
  // Destroyed directly, with neither a click nor a cancel; two frames later the controls must have
  // left build mode, or the click on the tree would pick nothing.
  world->Destroy(b);
  Frames(2);
  EXPECT_EQ(controls->GetSelectMode(), SelectMode::Select);
  Click(On(tree));
  EXPECT_TRUE(tree->IsSelected());
}

TEST_F(ClickTest, InBuildModeAFingerCarriesThePreviewAndTheViewStays) {
  engine::GameObject* a = Start(Make<Buildable>("Preview"));
  a->GetComponent<Buildable>()->StartBuild();
  const glm::vec3 view = camera->transform().position();
  const glm::vec3 spot(-12, 0, -4);
  Swipe(ScreenOf({-6, 0, -2}), ScreenOf(spot));
  EXPECT_EQ(mobile->GetTouchMove(), glm::vec2(0.0f));
  EXPECT_EQ(camera->transform().position(), view);
  EXPECT_NEAR(a->transform().position().x, spot.x, 0.05);
  EXPECT_NEAR(a->transform().position().z, spot.z, 0.05);
  // This differs from the mouse button, whose click in the test above places the preview.
  EXPECT_EQ(controls->GetSelectMode(), SelectMode::Build) << "lifting the finger does not place it";
}

}  // namespace
}  // namespace Quarrow::Testing
