// The player's orders from click to walk: a click selects a colonist, a second click on a tree
// orders it there with the tree's first action, which starts once it has walked up to the tree;
// a click on the ground sends it walking to that spot. The colonist's part is played by a
// stand-in that takes its orders from the controls' order lists as a colonist does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters_test_support.h"
#include "input_test_support.h"

namespace Quarrow::Testing {
namespace {

// What a colonist does with the controls' order lists: while its character is selected, a
// target with an interactable gets its first action, anything else a walk to the point.
class OrderTaker : public engine::Component {
 public:
  void OnFirstFrame() override {
    TheControls* controls = TheControls::Get();
    ASSERT_NE(controls, nullptr);
    controls->onRClickFloor.Add([this](glm::vec3 p) { MoveTo(p); }, this);
    controls->onRClickSelect.Add(
        [this](Selectable* target, glm::vec3 p) {
          Interactable* at = target ? target->GetInteractable() : nullptr;
          if (!Mine()) return;
          if (at && target != GetComponent<Selectable>()) {
            Character* c = GetComponent<Character>();
            c->Order(c->GetPriorityAction(at), at, false);
          } else {
            MoveTo(p);
          }
        },
        this);
  }

 private:
  bool Mine() const { return GetComponent<Selectable>()->IsSelected(); }
  void MoveTo(const glm::vec3& p) {
    if (Mine()) GetComponent<Character>()->OrderMoveTo(p);
  }
};

class OrderTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    Start(Make<TheGame>("TheGame"));
    engine::GameObject* o =
        Make<Selectable, Interactable, Character, TestColonist, OrderTaker>("Colonist", {-6, 0, 0});
    auto* body = o->AddComponent<engine::BoxCollider>();
    body->SetCenter({0, 1, 0});
    body->SetSize({1, 2, 1});
    colonist = Start(o)->GetComponent<Character>();
    tree = Thing("Tree", {-12, 0, -4});
    chop = std::make_shared<LoggedAction>();
    chop->id = "chop";
    chop->log = &log;
    tree->GetInteractable()->actions = {chop};
    tree->GetInteractable()->use_range = 1;
    Frames(1);
  }
  glm::vec3 Where() const { return colonist->transform().position(); }
  // Frames until the colonist stands still, at most `seconds`.
  void WalkFor(float seconds) {
    for (float t = 0; t < seconds && (t == 0 || colonist->IsMoving()); t += kFrame) Frames(1);
  }

  Character* colonist = nullptr;
  Selectable* tree = nullptr;
  std::shared_ptr<LoggedAction> chop;
  std::vector<std::string> log;
};

TEST_F(OrderTest, ASelectedColonistClickedToATreeWalksThereAndStartsItsFirstAction) {
  Click(ScreenOf(Where() + glm::vec3(0, 1, 0)));
  ASSERT_TRUE(SelectOf(colonist)->IsSelected());
  Click(ScreenOf(tree->transform().position() + glm::vec3(0, 1, 0)));
  EXPECT_TRUE(SelectOf(colonist)->IsSelected()) << "an order keeps the selection";
  ASSERT_TRUE(colonist->GetOrder().has_value());
  EXPECT_EQ(colonist->GetOrder()->target.get(), tree->GetInteractable());
  EXPECT_TRUE(log.empty()) << "the action waits for the walk";
  WalkFor(5);
  EXPECT_LT(glm::distance(Where(), tree->transform().position()), 1.5f) << "it walked up to the tree";
  EXPECT_EQ(log, std::vector<std::string>{"start chop"});
}

TEST_F(OrderTest, AClickOnTheGroundSendsItThere) {
  Click(ScreenOf(Where() + glm::vec3(0, 1, 0)));
  const glm::vec3 spot(-2, 0, -6);
  Click(ScreenOf(spot));
  ASSERT_TRUE(colonist->IsMoving());
  WalkFor(5);
  EXPECT_LT(glm::distance(Where(), spot), 0.3f);
  EXPECT_TRUE(log.empty());

  // Cleared by a right click, it takes no more orders: the next click selects instead.
  Click(ScreenOf(spot + glm::vec3(0, 1, 0)), 1);
  Click(ScreenOf(tree->transform().position() + glm::vec3(0, 1, 0)));
  EXPECT_TRUE(tree->IsSelected());
  EXPECT_FALSE(colonist->IsMoving());
}

}  // namespace
}  // namespace Quarrow::Testing
