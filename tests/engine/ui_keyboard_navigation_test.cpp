// Keyboard play of a canvas: Tab and the arrows walk the pressable controls in reading order,
// Return, Enter and Space press the focused one, and controls that cannot be pressed are passed by.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyboardNavigation.h"
#include "engine/ui/Toggle.h"
#include "ui_test_support.h"

namespace {

using engine::KeyCode;
using engine::ui::Button;
using engine::ui::KeyboardNavigation;
using engine::ui::Widget;

// Drives a canvas of three buttons and one toggle through queued key events and checks which
// control holds focus, which gets pressed and how it is tinted. SetUp builds the controls, Key
// feeds input and steps the scene, and Focused and the pressed list expose the outcome. Key state
// lives in the static Input class, so it is reset around each test. Changes to the controls take a
// scene step to show up in the focus.
class KeyboardNavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Input::Reset();
    nav = scene.canvas_object->AddComponent<KeyboardNavigation>();
    // Two in the top row (added right first), one below, and a toggle at the bottom.
    right = AddButton("Right", {150, 100});
    // Added after Right yet expected first in the walk, so order of creation cannot pass for
    // reading order.
    left = AddButton("Left", {-150, 100});
    middle = AddButton("Middle", {0, 0});
    engine::GameObject* t = scene.Add("Toggle", nullptr, {.position = {0, -100}, .size = {60, 60}});
    t->AddComponent<engine::ui::Image>();
    toggle = t->AddComponent<engine::ui::Toggle>();
    scene.Step();
  }
  void TearDown() override { engine::Input::Reset(); }

  Button* AddButton(const std::string& name, glm::vec2 at) {
    engine::GameObject* o = scene.Add(name, nullptr, {.position = at, .size = {200, 60}});
    o->AddComponent<engine::ui::Image>();
    auto* b = o->AddComponent<Button>();
    // The name is captured by copy because the parameter is a reference that may not outlive this
    // call, while the handler runs later.
    b->onClick.Add([this, name] { pressed.push_back(name); });
    return b;
  }
  // Press and release are queued together, so one step handles the whole tap. Shift goes down
  // before the key and is released only after that step, so it still counts as held when the key
  // is handled.
  void Key(KeyCode key, bool shift = false) {
    if (shift) engine::Input::QueueKey(KeyCode::LeftShift, true);
    engine::Input::QueueKey(key, true);
    engine::Input::QueueKey(key, false);
    scene.Step();
    if (shift) {
      engine::Input::QueueKey(KeyCode::LeftShift, false);
      scene.Step();
    }
  }
  std::string Focused() const { return nav->focused() ? nav->focused()->gameObject().name() : "none"; }

  ui_test::UIScene scene{{1280, 720}, {1280, 720}};
  KeyboardNavigation* nav = nullptr;
  Button *left = nullptr, *right = nullptr, *middle = nullptr;
  engine::ui::Toggle* toggle = nullptr;
  std::vector<std::string> pressed;
};

TEST_F(KeyboardNavigationTest, TabWalksTheControlsInReadingOrderAndWraps) {
  EXPECT_EQ(Focused(), "none");
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    Key(KeyCode::Tab);
    seen.push_back(Focused());
  }
  // Four controls and five Tabs: the fifth wraps back to Left.
  EXPECT_EQ(seen, (std::vector<std::string>{"Left", "Right", "Middle", "Toggle", "Left"}));
  Key(KeyCode::Tab, true);
  EXPECT_EQ(Focused(), "Toggle");
  Key(KeyCode::UpArrow);
  EXPECT_EQ(Focused(), "Middle");
  // Nothing lies to the right of Middle, yet focus reaches Toggle: the arrows follow the same
  // order as Tab, not the direction on screen.
  Key(KeyCode::RightArrow);
  EXPECT_EQ(Focused(), "Toggle");
  EXPECT_TRUE(pressed.empty());
}

TEST_F(KeyboardNavigationTest, ABackwardMoveWithNothingFocusedStartsAtTheLast) {
  Key(KeyCode::UpArrow);
  EXPECT_EQ(Focused(), "Toggle");
}

TEST_F(KeyboardNavigationTest, ReturnEnterAndSpacePressTheFocusedControl) {
  Key(KeyCode::Return);
  EXPECT_TRUE(pressed.empty());  // nothing focused yet
  Key(KeyCode::Tab);
  Key(KeyCode::Return);
  Key(KeyCode::KeypadEnter);
  Key(KeyCode::Tab);
  Key(KeyCode::Space);
  EXPECT_EQ(pressed, (std::vector<std::string>{"Left", "Left", "Right"}));
  Key(KeyCode::DownArrow);
  Key(KeyCode::DownArrow);
  // Two steps down from Right pass Middle and reach Toggle, and arriving there must not flip it.
  EXPECT_FALSE(toggle->isOn());
  Key(KeyCode::Space);
  EXPECT_TRUE(toggle->isOn());
}

TEST_F(KeyboardNavigationTest, TheFocusedControlIsHighlighted) {
  Key(KeyCode::Tab);
  EXPECT_TRUE(left->isFocused());
  EXPECT_EQ(left->targetGraphic()->tint, left->highlighted_color);
  Key(KeyCode::Tab);
  EXPECT_FALSE(left->isFocused());
  EXPECT_EQ(left->targetGraphic()->tint, left->normal_color);
  EXPECT_EQ(right->targetGraphic()->tint, right->highlighted_color);
}

TEST_F(KeyboardNavigationTest, ControlsThatCannotBePressedArePassedBy) {
  left->interactable = false;
  middle->gameObject().SetActive(false);
  auto* group = toggle->gameObject().AddComponent<engine::ui::CanvasGroup>();
  group->alpha = 0;
  scene.Step();
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    Key(KeyCode::Tab);
    seen.push_back(Focused());
  }
  // Right is the only candidate left, so wrapping returns to it each time.
  EXPECT_EQ(seen, (std::vector<std::string>{"Right", "Right", "Right"}));
  // Visible again, but the group no longer blocks the pointer. That alone must exclude Toggle, or
  // Tab would move there from Right.
  group->alpha = 1;
  group->blocks_pointer = false;
  Key(KeyCode::Tab);
  EXPECT_EQ(Focused(), "Right");
}

TEST_F(KeyboardNavigationTest, AFocusedControlThatGoesAwayIsForgotten) {
  Key(KeyCode::Tab);
  ASSERT_EQ(Focused(), "Left");
  left->interactable = false;
  scene.Step();
  EXPECT_EQ(Focused(), "none");
  EXPECT_FALSE(left->isFocused());
  Key(KeyCode::Return);
  EXPECT_TRUE(pressed.empty());
  Key(KeyCode::Tab);
  EXPECT_EQ(Focused(), "Right");
  // Right holds the focus when it is destroyed. Left is still not interactable, so the next Tab
  // lands on Middle.
  scene.world.Destroy(&right->gameObject());
  scene.Step();
  Key(KeyCode::Tab);
  EXPECT_EQ(Focused(), "Middle");
}

TEST_F(KeyboardNavigationTest, WithoutArrowsOrWrappingTheyDoNothing) {
  nav->arrows = false;
  nav->wrap = false;
  Key(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "none");
  // Focus stops at Toggle on the fourth Tab and stays; with wrapping, the sixth would land on
  // Right.
  for (int i = 0; i < 6; ++i) Key(KeyCode::Tab);
  EXPECT_EQ(Focused(), "Toggle");
  Key(KeyCode::Tab, true);
  EXPECT_EQ(Focused(), "Middle");
}

}  // namespace
