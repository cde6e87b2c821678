#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "physics_test_support.h"

using engine::GameObject;
using engine::kFloorLayer;
using engine::MaskOf;
using engine::Physics;
using engine::QueryTriggers;
using engine::RaycastHit;
using physics_test::PhysicsWorld;

namespace {

const glm::vec3 kDown(0, -1, 0);

// The ground search the colony does: a ray from `max_y` above the point, 2 x max_y long.
bool GroundBelow(const glm::vec3& pos, engine::LayerMask mask, float max_y, glm::vec3& ground) {
  RaycastHit hit;
  if (Physics::Raycast(pos + glm::vec3(0, max_y, 0), kDown, 2 * max_y, mask, QueryTriggers::Ignore, hit)) {
    ground = hit.point;
    return true;
  }
  ground = glm::vec3(0);
  return false;
}

std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
  std::vector<std::string> out;
  for (const auto& h : hits) out.push_back(h.game_object ? h.game_object->name() : "?");
  return out;
}

std::vector<std::string> Names(const std::vector<engine::Collider*>& colliders) {
  std::vector<std::string> out;
  for (const auto* c : colliders) out.push_back(c->gameObject().name());
  return out;
}

// Flat ground at height 0 made three ways: a box, a triangle mesh and a heightfield.
void MakeGround(PhysicsWorld& w, int kind) {
  if (kind == 0) {
    w.Floor();
    return;
  }
  GameObject* g = w.world().CreateObject("Floor");
  g->SetLayer(kFloorLayer);
  g->SetStatic(true);
  if (kind == 1) {
    g->transform().SetPosition(glm::vec3(-50, 0, -50));
    auto* mesh = g->AddComponent<engine::MeshCollider>();
    mesh->SetMesh({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}}, {0, 2, 3, 0, 1, 2});
  } else {
    g->transform().SetPosition(glm::vec3(-50, 0, -50));
    auto* field = g->AddComponent<engine::HeightfieldCollider>();
    field->SetHeights(5, 5, std::vector<float>(25, 0.0f));
    field->SetSize(glm::vec3(100, 10, 100));
  }
}

}  // namespace

TEST(PhysicsQueries, GroundRayFindsFlatGroundOfEveryKindAndNothingWithoutIt) {
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE("ground kind " + std::to_string(kind));
    PhysicsWorld w;
    MakeGround(w, kind);
    glm::vec3 ground(7);
    ASSERT_TRUE(GroundBelow(glm::vec3(4, 3, -2), MaskOf(kFloorLayer), 999, ground));
    EXPECT_NEAR(ground.x, 4, 1e-3);
    EXPECT_NEAR(ground.y, 0, 1e-2);
    EXPECT_NEAR(ground.z, -2, 1e-3);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(4, 3, -2), kDown, 10, MaskOf(kFloorLayer), QueryTriggers::Ignore, hit));
    EXPECT_NEAR(hit.distance, 3, 1e-2);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3);
    EXPECT_EQ(hit.game_object.get(), w.world().Find("Floor"));
    // Beyond the ground's edge, and on a mask without the floor, there is nothing.
    EXPECT_FALSE(GroundBelow(glm::vec3(80, 3, 0), MaskOf(kFloorLayer), 999, ground));
    EXPECT_EQ(ground, glm::vec3(0));
    EXPECT_FALSE(GroundBelow(glm::vec3(4, 3, -2), MaskOf(0), 999, ground));
  }
  PhysicsWorld empty;
  glm::vec3 ground(7);
  EXPECT_FALSE(GroundBelow(glm::vec3(0, 3, 0), engine::kAllLayers, 999, ground));
  EXPECT_EQ(ground, glm::vec3(0));
}

TEST(PhysicsQueries, TriggerVolumesAreHitOrPassedThroughAsAsked) {
  PhysicsWorld w;
  w.Floor();
  w.Box("Region", glm::vec3(0, 2, 0), glm::vec3(4, 2, 4), kFloorLayer, true, /*trigger=*/true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 10, 0), kDown, 20, engine::kAllLayers, QueryTriggers::Collide, hit));
  EXPECT_EQ(hit.game_object->name(), "Region");
  EXPECT_NEAR(hit.point.y, 3, 1e-3);
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 10, 0), kDown, 20, engine::kAllLayers, QueryTriggers::Ignore, hit));
  EXPECT_EQ(hit.game_object->name(), "Floor");
  EXPECT_EQ(Names(Physics::RaycastAll(glm::vec3(0, 10, 0), kDown, 20, engine::kAllLayers, QueryTriggers::Ignore)),
            std::vector<std::string>{"Floor"});
  EXPECT_EQ(Names(Physics::OverlapSphere(glm::vec3(0, 0.5f, 0), 1, engine::kAllLayers, QueryTriggers::Ignore)),
            std::vector<std::string>{"Floor"});
  EXPECT_EQ(Names(Physics::OverlapSphere(glm::vec3(0, 0.5f, 0), 1, engine::kAllLayers, QueryTriggers::Collide)),
            (std::vector<std::string>{"Floor", "Region"}));
  // The obstacle test of the colony: the first surface hit, trigger volumes counting, is not ground.
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 10, 0), kDown, 20, engine::kAllLayers, QueryTriggers::Collide, hit));
  EXPECT_TRUE(engine::MaskOf(hit.game_object->layer()) & MaskOf(kFloorLayer));  // the region sits on layer 9
  w.world().Find("Region")->SetLayer(0);
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 10, 0), kDown, 20, engine::kAllLayers, QueryTriggers::Collide, hit));
  EXPECT_EQ(hit.game_object->layer(), 0);
  // Made solid in code, it stops a ray that passes triggers by, at once.
  w.world().Find("Region")->GetComponent<engine::BoxCollider>()->SetTrigger(false);
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 10, 0), kDown, 20, engine::kAllLayers, QueryTriggers::Ignore, hit));
  EXPECT_EQ(hit.game_object->name(), "Region");
}

TEST(PhysicsQueries, RaycastAllIsSortedByDistanceWithOneHitPerCollider) {
  PhysicsWorld w;
  // Made far to near, with a mesh wall that the ray crosses twice.
  w.Box("Far", glm::vec3(0, 0, 30), glm::vec3(2, 2, 2));
  w.Box("Middle", glm::vec3(0, 0, 20), glm::vec3(2, 2, 2), 0, /*is_static=*/false);
  GameObject* wall = w.world().CreateObject("Wall");
  wall->transform().SetPosition(glm::vec3(0, 0, 10));
  wall->AddComponent<engine::MeshCollider>()->SetMesh(
      {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}, {-2, -2, 1}, {2, -2, 1}, {2, 2, 1}, {-2, 2, 1}},
      {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6});
  w.Sphere("Near", glm::vec3(0, 0, 5), 1);
  w.Box("Behind", glm::vec3(0, 0, -5), glm::vec3(2, 2, 2));
  w.Box("Ignored", glm::vec3(0, 0, 25), glm::vec3(2, 2, 2), 2);  // "Ignore Raycast"

  const auto hits = Physics::RaycastAll(glm::vec3(0), glm::vec3(0, 0, 3), Physics::kInfinity);
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"Near", "Wall", "Middle", "Far"}));
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_NEAR(hits[0].distance, 4, 1e-3);
  EXPECT_NEAR(hits[1].distance, 10, 1e-3);
  EXPECT_NEAR(hits[2].distance, 19, 1e-3);
  EXPECT_NEAR(hits[3].distance, 29, 1e-3);
  EXPECT_NEAR(hits[3].point.z, 29, 1e-3);
  EXPECT_NEAR(hits[3].normal.z, -1, 1e-3);
  // Limited in length, and with the far layers masked out.
  EXPECT_EQ(Names(Physics::RaycastAll(glm::vec3(0), glm::vec3(0, 0, 1), 15)), (std::vector<std::string>{"Near", "Wall"}));
  EXPECT_EQ(Names(Physics::RaycastAll(glm::vec3(0), glm::vec3(0, 0, 1), 100, engine::kAllLayers)).size(), 5u);

  // Equal distances come in creation order.
  PhysicsWorld tie;
  tie.Box("B", glm::vec3(0, 0, 5), glm::vec3(2, 2, 2));
  tie.Box("A", glm::vec3(0, 0, 5), glm::vec3(2, 2, 2));
  EXPECT_EQ(Names(Physics::RaycastAll(glm::vec3(0), glm::vec3(0, 0, 1))), (std::vector<std::string>{"B", "A"}));
}

TEST(PhysicsQueries, OverlapSphereListsInCreationOrderAndSkipsWhatIsOutOfTheWorld) {
  PhysicsWorld w;
  w.Sphere("Third", glm::vec3(0.5f, 0, 0), 0.5f);
  w.Box("First", glm::vec3(-2, 0, 0), glm::vec3(2, 2, 2));
  w.Sphere("Second", glm::vec3(0, 0, 2.9f), 1);
  w.Sphere("Outside", glm::vec3(0, 0, 5), 1);
  GameObject* off = w.Sphere("Switched off", glm::vec3(0, 1, 0), 1);
  GameObject* inactive = w.Sphere("Inactive", glm::vec3(0, -1, 0), 1);
  w.Sphere("Other layer", glm::vec3(1, 1, 0), 1, 5);
  off->GetComponent<engine::Collider>()->SetEnabled(false);
  inactive->SetActive(false);

  const std::vector<std::string> expected{"Third", "First", "Second", "Other layer"};
  EXPECT_EQ(Names(Physics::OverlapSphere(glm::vec3(0), 2)), expected);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Names(Physics::OverlapSphere(glm::vec3(0), 2)), expected);
  EXPECT_EQ(Names(Physics::OverlapSphere(glm::vec3(0), 2, ~MaskOf(5))),
            (std::vector<std::string>{"Third", "First", "Second"}));
  // Nor do rays find them.
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0, 1.2f, -5), glm::vec3(0, 0, 1), 10, MaskOf(0), QueryTriggers::Collide));
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0, -1.2f, -5), glm::vec3(0, 0, 1), 10, MaskOf(0), QueryTriggers::Collide));
  // Back in the world, in their place in the order.
  inactive->SetActive(true);
  off->GetComponent<engine::Collider>()->SetEnabled(true);
  EXPECT_EQ(Names(Physics::OverlapSphere(glm::vec3(0), 2)),
            (std::vector<std::string>{"Third", "First", "Second", "Switched off", "Inactive", "Other layer"}));
  // Destroyed objects stay until the end of the frame, then are gone.
  w.world().Destroy(w.world().Find("First"));
  EXPECT_EQ(Names(Physics::OverlapSphere(glm::vec3(0), 2)).size(), 6u);
  w.Frames(1);
  EXPECT_EQ(Names(Physics::OverlapSphere(glm::vec3(0), 2)).size(), 5u);
}

TEST(PhysicsQueries, AQueryRightAfterAMoveSeesTheMove) {
  PhysicsWorld w;
  GameObject* mover = w.Box("Mover", glm::vec3(0, 0, 10), glm::vec3(1, 1, 1), 0, /*is_static=*/false);
  GameObject* fixed = w.Box("Fixed", glm::vec3(0, 0, 20), glm::vec3(1, 1, 1), 0, /*is_static=*/true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1), 100, engine::kAllLayers,
                               QueryTriggers::Collide, hit));
  EXPECT_EQ(hit.game_object.get(), mover);
  mover->transform().SetPosition(glm::vec3(5, 0, 10));
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1), 100, engine::kAllLayers,
                               QueryTriggers::Collide, hit));
  EXPECT_EQ(hit.game_object.get(), fixed);
  // Scenery moved in code is brought in at the start of the next frame.
  fixed->transform().SetPosition(glm::vec3(0, 0, 25));
  w.Frames(1);
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1), 100, engine::kAllLayers,
                               QueryTriggers::Collide, hit));
  EXPECT_EQ(hit.game_object.get(), fixed);
  EXPECT_NEAR(hit.distance, 24.5f, 1e-3);
  // Through a parent, with a turn and a scale.
  GameObject* parent = w.world().CreateObject("Parent");
  mover->SetParent(parent);
  parent->transform().SetPosition(glm::vec3(-5, 0, 5));  // the mover ends at (0, 0, 15)
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1), 100, engine::kAllLayers,
                               QueryTriggers::Collide, hit));
  EXPECT_EQ(hit.game_object.get(), mover);
  EXPECT_NEAR(hit.distance, 14.5f, 1e-3);
  parent->transform().SetLocalScale(glm::vec3(4));
  mover->transform().SetLocalPosition(glm::vec3(0, 0, 10));
  parent->transform().SetPosition(glm::vec3(0, 0, 5));  // the mover: (0, 0, 45), 4 wide
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 0, 30), glm::vec3(0, 0, 1), 100, engine::kAllLayers,
                               QueryTriggers::Collide, hit));
  EXPECT_EQ(hit.game_object.get(), mover);
  EXPECT_NEAR(hit.point.z, 43, 1e-3);
  // A changed shape counts as a move too.
  mover->GetComponent<engine::BoxCollider>()->SetSize(glm::vec3(1, 1, 3));
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 0, 30), glm::vec3(0, 0, 1), 100, engine::kAllLayers,
                               QueryTriggers::Collide, hit));
  EXPECT_NEAR(hit.point.z, 39, 1e-3);
}

namespace {

// Moves its object 2 units along x in every update, before the other components update.
class Stepper : public engine::Component {
 public:
  int ExecutionOrder() const override { return -10; }
  void OnUpdate() override { transform().Translate(glm::vec3(2, 0, 0)); }
};

// Asks, in every update, what each kind of query finds where the steppers are now (x = 2 x frame)
// and where they were a frame ago; "" for nothing.
class Prober : public engine::Component {
 public:
  std::vector<std::vector<std::string>> frames;
  void OnUpdate() override {
    const float now = 2.0f * float(gameObject().world().time().frame_count), before = now - 2;
    auto ray = [](float x, engine::LayerMask mask) {
      RaycastHit hit;
      return Physics::Raycast(glm::vec3(x, 1, 0), glm::vec3(0, 0, 1), 100, mask, QueryTriggers::Collide, hit)
                 ? hit.game_object->name()
                 : std::string();
    };
    auto sweep = [](float x, engine::LayerMask mask) {
      RaycastHit hit;
      return Physics::SphereCast(glm::vec3(x, 1, 0), 0.2f, glm::vec3(0, 0, 1), 100, mask, QueryTriggers::Collide, hit)
                 ? hit.game_object->name()
                 : std::string();
    };
    auto overlap = [](float x, engine::LayerMask mask) {
      const auto found = Physics::OverlapSphere(glm::vec3(x, 1, 10), 0.2f, mask);
      return found.empty() ? std::string() : found[0]->gameObject().name();
    };
    RaycastHit ground;
    Physics::Raycast(glm::vec3(now, 5, 10), kDown, 10, MaskOf(kFloorLayer), QueryTriggers::Collide, ground);
    frames.push_back({ray(now, MaskOf(5)), ray(before, MaskOf(5)), sweep(now, MaskOf(5)), overlap(now, MaskOf(5)),
                      overlap(before, MaskOf(5)), ray(now, MaskOf(6)), ray(before, MaskOf(6)), ray(now, MaskOf(7)),
                      ray(before, MaskOf(7)), ray(now, MaskOf(3)), ray(before, MaskOf(3)),
                      ground.game_object ? ground.game_object->name() : std::string()});
  }
};

}  // namespace

// The first query of each frame is the ground ray, on the floor layer alone: what moved on the other
// layers must still be found by the queries after it.
TEST(PhysicsQueries, QueriesInAFrameSeeWhatMovedEarlierInThatFrameOnAnyLayer) {
  PhysicsWorld w;
  w.Floor();
  // A walker on layer 5, a kinematic cart on layer 6 carrying a bed (a child) on layer 7, and a pole
  // without a collider of its own carrying a lamp on layer 3 two levels down.
  w.Sphere("Walker", glm::vec3(0, 1, 10), 0.5f, 5)->AddComponent<Stepper>();
  GameObject* cart = w.Box("Cart", glm::vec3(0, 1, 30), glm::vec3(1), 6, /*is_static=*/false);
  cart->AddComponent<engine::Rigidbody>()->is_kinematic = true;
  cart->AddComponent<Stepper>();
  GameObject* bed = w.world().CreateObject("Bed", cart);
  bed->SetLayer(7);
  bed->transform().SetLocalPosition(glm::vec3(0, 0, 5));
  bed->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(1));
  GameObject* pole = w.world().CreateObject("Pole");
  pole->transform().SetPosition(glm::vec3(0, 0, 20));
  pole->AddComponent<Stepper>();
  GameObject* arm = w.world().CreateObject("Arm", pole);
  arm->transform().SetLocalPosition(glm::vec3(0, 0.5f, 0));
  GameObject* lamp = w.world().CreateObject("Lamp", arm);
  lamp->SetLayer(3);
  lamp->transform().SetLocalPosition(glm::vec3(0, 0.5f, 0));
  lamp->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
  // A crowd on other layers that no query here asks about, moving too.
  for (int i = 0; i < 20; ++i) w.Sphere("Crowd", glm::vec3(-100 + 3 * i, 1, -40), 0.5f, 0)->AddComponent<Stepper>();
  auto* probe = w.world().CreateObject("Probe")->AddComponent<Prober>();
  w.Frames(4);
  const std::vector<std::string> expected{"Walker", "", "Walker", "Walker", "", "Cart", "", "Bed", "", "Lamp", "",
                                          "Floor"};
  ASSERT_EQ(probe->frames.size(), 4u);
  for (size_t f = 0; f < probe->frames.size(); ++f) EXPECT_EQ(probe->frames[f], expected) << "frame " << f + 1;
  // A layer changed in code counts at once for an object that stayed put.
  w.world().Find("Walker")->SetLayer(8);
  EXPECT_FALSE(Physics::Raycast(glm::vec3(8, 1, 0), glm::vec3(0, 0, 1), 100, MaskOf(5)));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(8, 1, 0), glm::vec3(0, 0, 1), 100, MaskOf(8), QueryTriggers::Collide, hit));
  EXPECT_EQ(hit.game_object->name(), "Walker");
  // Moved later on its new layer, it is found there.
  w.world().Find("Walker")->transform().SetPosition(glm::vec3(-20, 1, 10));
  ASSERT_TRUE(Physics::Raycast(glm::vec3(-20, 1, 0), glm::vec3(0, 0, 1), 100, MaskOf(8), QueryTriggers::Collide, hit));
  EXPECT_EQ(hit.game_object->name(), "Walker");
}

TEST(PhysicsQueries, RaysAndCastsIgnoreWhatTheyStartInAndZeroDirectionsHitNothing) {
  PhysicsWorld w;
  w.Box("Self", glm::vec3(0), glm::vec3(1, 2, 1), 0, false);
  w.Box("Crate", glm::vec3(0, 0, 4), glm::vec3(2, 2, 2), 0, false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), 10, engine::kAllLayers, QueryTriggers::Collide, hit));
  EXPECT_EQ(hit.game_object->name(), "Crate");
  // The player's sphere probe: radius 0.5 starting inside the player's own collider.
  ASSERT_TRUE(Physics::SphereCast(glm::vec3(0), 0.5f, glm::vec3(0, 0, 1), 10, engine::kAllLayers,
                                  QueryTriggers::Collide, hit));
  EXPECT_EQ(hit.game_object->name(), "Crate");
  EXPECT_NEAR(hit.distance, 2.5f, 1e-2);
  EXPECT_NEAR(hit.point.z, 3, 1e-2);
  EXPECT_NEAR(hit.normal.z, -1, 1e-2);
  EXPECT_FALSE(Physics::SphereCast(glm::vec3(0), 0.5f, glm::vec3(0, 0, 1), 2, engine::kAllLayers,
                                   QueryTriggers::Collide, hit));
  // A sphere passes a box the ray misses.
  EXPECT_FALSE(Physics::Raycast(glm::vec3(1.3f, 0, 0), glm::vec3(0, 0, 1), 10));
  ASSERT_TRUE(Physics::SphereCast(glm::vec3(1.3f, 0, 0), 0.5f, glm::vec3(0, 0, 1), 10, engine::kAllLayers,
                                  QueryTriggers::Collide, hit));
  EXPECT_EQ(hit.game_object->name(), "Crate");

  EXPECT_FALSE(Physics::Raycast(glm::vec3(0, 0, -5), glm::vec3(0), 100));
  EXPECT_TRUE(Physics::RaycastAll(glm::vec3(0, 0, -5), glm::vec3(0), 100).empty());
  EXPECT_FALSE(Physics::SphereCast(glm::vec3(0, 0, -5), 1, glm::vec3(0), 100, engine::kAllLayers,
                                   QueryTriggers::Collide, hit));
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0, 0, -5), glm::vec3(0, 0, 1), 0));
}

TEST(PhysicsQueries, BoundsAndClosestPointsFollowTheShapeAndItsObject) {
  PhysicsWorld w;
  GameObject* box = w.Box("Box", glm::vec3(10, 0, 0), glm::vec3(2, 2, 2));
  box->transform().SetEulerAngles(glm::vec3(0, 45, 0));
  box->transform().SetLocalScale(glm::vec3(1, 3, 1));
  auto* bc = box->GetComponent<engine::BoxCollider>();
  bc->SetCenter(glm::vec3(0, 1, 0));
  const engine::Aabb b = bc->bounds();
  EXPECT_NEAR(b.center.x, 10, 1e-4);
  EXPECT_NEAR(b.center.y, 3, 1e-4);
  EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-4);
  EXPECT_NEAR(b.extents.y, 3, 1e-4);
  // Inside stays put; outside lands on the turned face.
  EXPECT_EQ(bc->ClosestPoint(glm::vec3(10, 2, 0.2f)), glm::vec3(10, 2, 0.2f));
  const glm::vec3 p = bc->ClosestPoint(glm::vec3(10 + 5, 3, 5));  // straight out from a turned face
  EXPECT_NEAR(p.x, 10 + std::sqrt(0.5f), 1e-3);
  EXPECT_NEAR(p.z, std::sqrt(0.5f), 1e-3);

  GameObject* ball = w.Sphere("Ball", glm::vec3(0, 5, 0), 1);
  ball->transform().SetLocalScale(glm::vec3(1, 2, 0.5f));
  auto* sc = ball->GetComponent<engine::SphereCollider>();
  EXPECT_NEAR(sc->bounds().extents.z, 2, 1e-5);
  const glm::vec3 q = sc->ClosestPoint(glm::vec3(0, 5, 10));
  EXPECT_NEAR(q.z, 2, 1e-5);

  GameObject* pill = w.world().CreateObject("Pill");
  auto* cap = pill->AddComponent<engine::CapsuleCollider>();
  cap->SetRadius(0.5f);
  cap->SetHeight(3);
  cap->SetDirection(0);
  const engine::Aabb cb = cap->bounds();
  EXPECT_NEAR(cb.extents.x, 1.5f, 1e-5);
  EXPECT_NEAR(cb.extents.y, 0.5f, 1e-5);
  const glm::vec3 r = cap->ClosestPoint(glm::vec3(3, 2, 0));
  EXPECT_NEAR(r.x, 1 + 0.5f * 2 / std::sqrt(8.0f), 1e-4);
  // Hit where the shape says.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(5, 0, 0), glm::vec3(-1, 0, 0), 10, engine::kAllLayers,
                               QueryTriggers::Collide, hit));
  EXPECT_EQ(hit.game_object.get(), pill);
  EXPECT_NEAR(hit.point.x, 1.5f, 1e-3);
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 5, 10), glm::vec3(0, 0, -1), 10, engine::kAllLayers,
                               QueryTriggers::Collide, hit));
  EXPECT_NEAR(hit.point.z, 2, 1e-3);
}

TEST(PhysicsQueries, HeightfieldsFollowTheirHeightsAndBadSamplesDoNotBreakThem) {
  PhysicsWorld w;
  GameObject* g = w.world().CreateObject("Hills");
  g->SetStatic(true);
  g->transform().SetPosition(glm::vec3(0, 1, 0));
  auto* field = g->AddComponent<engine::HeightfieldCollider>();
  // 3 x 3 samples over 10 x 10: a ridge along z = 5 of height 4 (size.y 2 x sample 2).
  field->SetHeights(3, 3, {0, 0, 0, 2, 2, 2, 0, 0, 0});
  field->SetSize(glm::vec3(10, 2, 10));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(3, 50, 5), kDown, 100, engine::kAllLayers, QueryTriggers::Collide, hit));
  EXPECT_NEAR(hit.point.y, 5, 1e-3);
  ASSERT_TRUE(Physics::Raycast(glm::vec3(3, 50, 2.5f), kDown, 100, engine::kAllLayers, QueryTriggers::Collide, hit));
  EXPECT_NEAR(hit.point.y, 3, 1e-3);
  EXPECT_NEAR(field->bounds().max().y, 5, 1e-4);
  // Too few samples: the rest read 0 with one warning, and the ground still answers.
  engine::LogCapture log;
  field->SetHeights(3, 3, {2, 2});
  ASSERT_TRUE(Physics::Raycast(glm::vec3(9, 50, 9), kDown, 100, engine::kAllLayers, QueryTriggers::Collide, hit));
  EXPECT_NEAR(hit.point.y, 1, 1e-3);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}
