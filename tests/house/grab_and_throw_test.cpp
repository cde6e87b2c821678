// Grab and throw: the object in front is offered, held to the hand by a joint under heavy drag,
// and thrown as a free body.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "house/DraggableItem.h"
#include "house/PlayerInteraction.h"
#include "house_test_support.h"

namespace {

using house_test::kStep;
using house_test::RunFor;

// Follows one crate through the whole interaction, with the buttons' click events standing in for
// the player's presses. Stepping the world lets PlayerInteraction find the crate in front and make
// it the current item; the pickup click then joins it to the hand and raises its drag, and the
// throw click undoes both and pushes it off. The item's state changes within the click, while the
// buttons' visibility and the joint's removal are checked after a further frame.
class GrabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* p = world.CreateObject("Player");
    // A kinematic body is not moved by forces, so the joint cannot drag the player towards the
    // crate.
    p->AddComponent<engine::Rigidbody>()->is_kinematic = true;
    hand = world.CreateObject("Hand", p);
    hand->transform().SetPosition({0, 0, 0.4f});
    pickup = world.CreateObject("Pickup")->AddComponent<engine::ui::Button>();
    throw_button = world.CreateObject("Throw")->AddComponent<engine::ui::Button>();
    hands = p->AddComponent<PlayerInteraction>();
    hands->playerHand.Reset(hand);
    hands->pickupButton.Reset(pickup);
    hands->throwButton.Reset(throw_button);
    crate = world.CreateObject("Crate");
    crate->transform().SetPosition({0, 0, 0.8f});
    crate->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    crate->AddComponent<engine::BoxCollider>();
    body = crate->AddComponent<engine::Rigidbody>();
    body->use_gravity = false;
    item = crate->AddComponent<DraggableItem>();
  }
  // Reads the button object's own active flag, which is how the interaction shows or hides it.
  static bool Shown(engine::ui::Button* b) { return b->gameObject().activeSelf(); }

  engine::World world;
  engine::GameObject *hand = nullptr, *crate = nullptr;
  engine::ui::Button *pickup = nullptr, *throw_button = nullptr;
  PlayerInteraction* hands = nullptr;
  engine::Rigidbody* body = nullptr;
  DraggableItem* item = nullptr;
};

TEST_F(GrabTest, TheObjectInFrontIsOfferedHeldAndThrownFree) {
  world.Step(kStep);
  world.Step(kStep);
  ASSERT_EQ(hands->currentDraggableItem.get(), item);
  EXPECT_TRUE(Shown(pickup));
  EXPECT_FALSE(Shown(throw_button));

  pickup->onClick.Invoke();
  EXPECT_TRUE(item->isGrabbed);
  EXPECT_FLOAT_EQ(body->drag, 20);
  EXPECT_FLOAT_EQ(body->angular_drag, 50);
  auto* joint = crate->GetComponent<engine::FixedJoint>();
  ASSERT_NE(joint, nullptr);
  // The anchor is in the crate's local space: (0.4 - 0.8) / 0.5 = -0.8, so the scale has to be
  // divided out.
  EXPECT_NEAR(joint->anchor.z, -0.8f, 1e-4f);  // the hand, 0.4 in front of the 0.5-scaled crate's centre
  world.Step(kStep);
  EXPECT_FALSE(Shown(pickup));
  EXPECT_TRUE(Shown(throw_button));

  throw_button->onClick.Invoke();
  EXPECT_FALSE(item->isGrabbed);
  EXPECT_FALSE(hands->currentDraggableItem);
  // The throw has to put back the drag the body had before the grab, or the crate would fly as if
  // still held.
  EXPECT_FLOAT_EQ(body->drag, 0);
  EXPECT_FLOAT_EQ(body->angular_drag, 0.05f);
  world.Step(kStep);
  EXPECT_EQ(crate->GetComponent<engine::FixedJoint>(), nullptr);
  // An impulse of 100 on 1 kg gives about 100 units per second; the bound of 50 leaves room for
  // what a frame of simulation takes off.
  EXPECT_GT(body->velocity().z, 50);  // a free body of 1 kg took the 100 impulse
}

TEST_F(GrabTest, NothingInFrontClearsTheChoice) {
  world.Step(kStep);
  ASSERT_TRUE(hands->currentDraggableItem);
  crate->transform().SetPosition({0, 0, 5});
  // The choice gets two frames to catch up with the crate's new place.
  world.Step(kStep);
  world.Step(kStep);
  EXPECT_FALSE(hands->currentDraggableItem);
  EXPECT_FALSE(Shown(pickup));
  // Invoke reaches the handler even though the button is hidden, so this checks that a click with
  // no current item grabs nothing.
  pickup->onClick.Invoke();
  EXPECT_FALSE(item->isGrabbed);
}

}  // namespace
