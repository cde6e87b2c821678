#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "physics_test_support.h"

using engine::ForceMode;
using engine::GameObject;
using engine::Rigidbody;
using physics_test::PhysicsWorld;

namespace {

Rigidbody* Body(GameObject* o, float mass = 1, bool gravity = true) {
  auto* rb = o->AddComponent<Rigidbody>();
  rb->mass = mass;
  rb->use_gravity = gravity;
  return rb;
}

}  // namespace

TEST(PhysicsBodies, AnImpulseMovesABodyAndDragBringsItToRest) {
  PhysicsWorld w;
  GameObject* puck = w.Box("Puck", glm::vec3(0), glm::vec3(1), 0, false);
  Rigidbody* rb = Body(puck, 2, /*gravity=*/false);
  rb->drag = 3;
  rb->AddForce(glm::vec3(8, 0, 0), ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().x, 4, 1e-4);  // impulse / mass, at once
  w.Frames(1);
  const float after_one = puck->transform().position().x;
  EXPECT_GT(after_one, 0.05f);
  EXPECT_LT(rb->velocity().x, 4);
  w.Frames(200);  // 4 seconds
  const float far = puck->transform().position().x;
  EXPECT_GT(far, 1.0f);
  EXPECT_LT(std::abs(rb->velocity().x), 1e-3);
  w.Frames(100);
  EXPECT_NEAR(puck->transform().position().x, far, 1e-3) << "it has stopped";
  // With no drag the same impulse keeps going.
  PhysicsWorld free;
  GameObject* other = free.Box("Puck", glm::vec3(0), glm::vec3(1), 0, false);
  Rigidbody* orb = Body(other, 2, false);
  orb->AddForce(glm::vec3(8, 0, 0), ForceMode::Impulse);
  free.Frames(50);
  EXPECT_NEAR(other->transform().position().x, 4, 0.05f);
  EXPECT_NEAR(orb->velocity().x, 4, 1e-3);
}

TEST(PhysicsBodies, GravityKinematicsAndTeleports) {
  PhysicsWorld w;
  w.Floor();
  GameObject* crate = w.Box("Crate", glm::vec3(0, 5, 0), glm::vec3(1), 0, false);
  Rigidbody* rb = Body(crate);
  w.Frames(25);  // half a second of falling
  EXPECT_NEAR(crate->transform().position().y, 5 - 0.5f * 9.81f * 0.25f, 0.15f);
  w.Frames(150);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
  // At rest it falls asleep: writing its pose back to its object does not count as a move.
  w.Frames(150);
  EXPECT_TRUE(rb->IsSleeping());
  // Moving the object in code teleports the body, and queries see it there at once.
  crate->transform().SetPosition(glm::vec3(10, 3, 0));
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(glm::vec3(10, 10, 0), glm::vec3(0, -1, 0), 20, engine::kAllLayers,
                                       engine::QueryTriggers::Collide, hit));
  EXPECT_EQ(hit.rigidbody.get(), rb);
  EXPECT_NEAR(hit.point.y, 3.5f, 1e-3);
  EXPECT_FALSE(rb->IsSleeping());
  w.Frames(150);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(crate->transform().position().x, 10, 0.02f);

  // A kinematic body ignores forces and gravity, but pushes what it moves into.
  GameObject* pusher = w.Box("Pusher", glm::vec3(7, 0.5f, 0), glm::vec3(1), 0, false);
  Rigidbody* krb = Body(pusher);
  krb->is_kinematic = true;
  krb->AddForce(glm::vec3(0, 100, 0), ForceMode::Impulse);
  w.Frames(10);
  EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-5);
  for (int i = 0; i < 50; ++i) {
    krb->MovePosition(glm::vec3(7 + 0.05f * float(i + 1), 0.5f, 0));
    w.Frames(1);
  }
  EXPECT_NEAR(pusher->transform().position().x, 9.5f, 1e-4);
  EXPECT_GT(crate->transform().position().x, 10.4f) << "pushed along";
  // Switched to dynamic, it falls like anything else.
  pusher->transform().SetPosition(glm::vec3(-10, 4, 0));
  krb->is_kinematic = false;
  w.Frames(150);
  EXPECT_NEAR(pusher->transform().position().y, 0.5f, 0.02f);
}

TEST(PhysicsBodies, AFixedJointHoldsABodyToAnotherAndLetsGoWhenRemoved) {
  PhysicsWorld w;
  w.Floor();
  GameObject* hand = w.Sphere("Hand", glm::vec3(0, 2, 0), 0.1f);
  Rigidbody* hand_rb = Body(hand);
  hand_rb->is_kinematic = true;
  GameObject* item = w.Box("Item", glm::vec3(0, 2, 0.5f), glm::vec3(0.5f), 0, false);
  Rigidbody* item_rb = Body(item);
  item_rb->drag = 20;
  item_rb->angular_drag = 50;
  auto* joint = item->AddComponent<engine::FixedJoint>();
  joint->connected_body = hand_rb;  // set after the joint is enabled: it still counts
  joint->anchor = item->transform().InverseTransformPoint(hand->transform().position());
  w.Frames(50);
  EXPECT_TRUE(joint->holding());
  EXPECT_NEAR(item->transform().position().y, 2, 0.05f) << "held up against gravity";
  // Carried along with the hand.
  for (int i = 0; i < 50; ++i) {
    hand->transform().SetPosition(glm::vec3(0.04f * float(i + 1), 2, 0));
    w.Frames(1);
  }
  w.Frames(20);
  EXPECT_NEAR(item->transform().position().x, 2, 0.1f);
  EXPECT_NEAR(item->transform().position().z, 0.5f, 0.1f);
  // Released and thrown.
  w.world().Destroy(joint);
  w.Frames(1);
  item_rb->drag = 0;
  item_rb->angular_drag = 0.05f;
  item_rb->AddForce(glm::vec3(0, 0, 3), ForceMode::Impulse);
  w.Frames(150);
  EXPECT_NEAR(item->transform().position().y, 0.25f, 0.05f);
  EXPECT_GT(item->transform().position().z, 1.5f);
}

TEST(PhysicsBodies, JointsWaitForTheirBodiesAndBodiesComeAndGo) {
  PhysicsWorld w;
  GameObject* anchor_body = w.Box("Post", glm::vec3(0, 3, 0), glm::vec3(1), 0, false);
  Rigidbody* post = Body(anchor_body);
  post->SetEnabled(false);
  GameObject* lamp = w.Box("Lamp", glm::vec3(0, 2, 0), glm::vec3(0.5f), 0, false);
  Rigidbody* lamp_rb = Body(lamp);
  engine::LogCapture log;
  auto* joint = lamp->AddComponent<engine::FixedJoint>();
  joint->connected_body = post;
  w.Frames(5);
  EXPECT_FALSE(joint->holding());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "waits for its connected body"));
  // The post's collider stands still without its body; with it, the post is free to fall, and the
  // lamp goes with it.
  const float lamp_y = lamp->transform().position().y;
  EXPECT_LT(lamp_y, 2);
  post->SetEnabled(true);
  post->use_gravity = false;
  w.Frames(1);
  EXPECT_TRUE(joint->holding());
  post->AddForce(glm::vec3(0, 0, 5), ForceMode::VelocityChange);
  w.Frames(20);
  EXPECT_GT(lamp->transform().position().z, 0.3f);
  // Destroying the post lets the joint hold the lamp to the world where it is.
  w.world().Destroy(anchor_body);
  w.Frames(2);
  EXPECT_TRUE(joint->holding());
  const glm::vec3 held = lamp->transform().position();
  w.Frames(50);
  EXPECT_NEAR(lamp->transform().position().y, held.y, 0.05f);
  // A disabled body reads zero and ignores everything.
  lamp_rb->SetEnabled(false);
  EXPECT_EQ(lamp_rb->velocity(), glm::vec3(0));
  lamp_rb->AddForce(glm::vec3(1), ForceMode::Impulse);
  lamp_rb->SetVelocity(glm::vec3(1));
  EXPECT_FALSE(joint->holding());
  w.Frames(5);
  EXPECT_FALSE(joint->holding());
}
