// The player's orders in the colony scene itself, with its real survivors, camera and controls:
// a click on a survivor selects it, a click on a tree orders it there with the tree's first
// action and it walks up to the tree; a click on the ground sends it walking to that spot.
#include <gtest/gtest.h>

#include <string>

#include "colony/characters/Character.h"
#include "colony/characters/CharacterOrder.h"
#include "colony/input/TheCamera.h"
#include "colony/input/TheControls.h"
#include "colony/world/Interactable.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/window/Screen.h"
#include "newbunker_test_support.h"

namespace Quarrow::Testing {
namespace {

class NewBunkerOrders : public NewBunkerTest {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  void SetUp() override {
    NewBunkerTest::SetUp();
    engine::Input::Reset();
    screen_before = {engine::Screen::width(), engine::Screen::height()};
    engine::Screen::SetSize(1280, 720);
    Open();
    ASSERT_NE(TheCamera::Get(), nullptr) << "the scene has the colony camera";
    ASSERT_NE(TheControls::Get(), nullptr) << "and the controls";
    engine::GameObject* o = world->Find("Survivor 1");
    ASSERT_NE(o, nullptr);
    survivor = o->GetComponent<Character>();
    ASSERT_NE(survivor, nullptr);
    engine::GameObject* t = world->Find("Tree 14");  // beside the yard, in the start view
    ASSERT_NE(t, nullptr);
    tree = t->GetComponent<Interactable>();
    ASSERT_NE(tree, nullptr);
  }
  void TearDown() override {
    engine::Input::Reset();
    NewBunkerTest::TearDown();
    engine::Screen::SetSize(screen_before.x, screen_before.y);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(kFrame);
  }
  static glm::vec2 ScreenOf(const glm::vec3& p) {
    const glm::vec3 s = TheCamera::GetCamera()->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
  void Click(const glm::vec2& screen) {
    engine::Input::QueueMouseMove(screen);
    engine::Input::QueueMouseButton(0, true);
    engine::Input::QueueMouseButton(0, false);
    Frames(2);
  }
  glm::vec3 Where() const { return survivor->transform().position(); }
  bool Selected() const { return survivor->GetComponent<Selectable>()->IsSelected(); }
  // The closest the survivor comes to `p` within `seconds`, stopping once it is `near`.
  float ClosestWithin(const glm::vec3& p, float seconds, float near) {
    float closest = glm::distance(Where(), p);
    for (float t = 0; t < seconds && closest > near; t += kFrame) {
      Frames(1);
      closest = std::min(closest, glm::distance(Where(), p));
    }
    return closest;
  }

  Character* survivor = nullptr;
  Interactable* tree = nullptr;
  glm::ivec2 screen_before{0};
};

TEST_F(NewBunkerOrders, AClickedSurvivorClickedToATreeWalksToItWithTheTreesFirstAction) {
  Click(ScreenOf(Where() + glm::vec3(0, 1, 0)));
  ASSERT_TRUE(Selected()) << "a click on a survivor selects it";
  const glm::vec3 at = tree->transform().position();
  Click(ScreenOf(at + glm::vec3(0, 1.5f, 0)));
  EXPECT_TRUE(Selected()) << "an order keeps the selection";
  EXPECT_FALSE(tree->GetComponent<Selectable>()->IsSelected()) << "the tree is ordered to, not selected";
  ASSERT_TRUE(survivor->GetOrder().has_value());
  const CharacterOrder& order = *survivor->GetOrder();
  EXPECT_EQ(order.target.get(), tree);
  EXPECT_FALSE(order.automatic);
  ASSERT_FALSE(tree->actions.empty());
  // The action waits for the walk: it starts once the tree is reached.
  ASSERT_NE(survivor->next_action, nullptr);
  EXPECT_EQ(survivor->next_action, survivor->GetPriorityAction(tree)) << "the tree's first action";
  ASSERT_GT(glm::distance(Where(), at), 10.0f);
  // About 17 units at a walk; the tree's trunk keeps it a body's width away.
  const float reach = tree->use_range + 1.0f;
  EXPECT_LT(ClosestWithin(at, 20, reach), reach + 0.01f) << "it walked up to the tree";
  bool started = survivor->GetCurrentActionTarget() == tree;
  for (int i = 0; i < 120 && !started; ++i) {
    Frames(1);
    started = survivor->GetCurrentActionTarget() == tree;
  }
  EXPECT_TRUE(started) << "and set to work on it";
}

TEST_F(NewBunkerOrders, AClickOnTheGroundSendsTheSelectedSurvivorThere) {
  Click(ScreenOf(Where() + glm::vec3(0, 1, 0)));
  ASSERT_TRUE(Selected());
  const glm::vec3 spot(-8, 0, 12);  // open yard edge, clear of slots and the headquarters
  Click(ScreenOf(spot));
  EXPECT_TRUE(Selected());
  EXPECT_TRUE(survivor->IsMoving());
  EXPECT_LT(ClosestWithin(spot, 15, 0.2f), 0.5f) << "it walked to the clicked spot";
}

}  // namespace
}  // namespace Quarrow::Testing
