/*
 * Checks which trigger and collision reports reach the objects on either side of a contact, how
 * often and in what order. The tests move, switch off or destroy objects, step the world, and then
 * compare the text that Reports components gathered in `seen`. Comparing whole lists makes a
 * missing, repeated or reordered report fail. Entering is noticed when a frame runs, so a move
 * needs a Frames call before its report can be checked, while switching a collider off delivers
 * the exit within the call itself.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "physics_test_support.h"

using engine::GameObject;
using physics_test::PhysicsWorld;
using physics_test::Reports;
using Seen = std::vector<std::string>;

namespace {

// Counts what is inside, the way a region does.
class Counter : public engine::Component {
 public:
  // Back at 0 only if each enter was matched by one exit; a lost exit leaves it above 0 and a
  // doubled one takes it below.
  int inside = 0;
  std::function<void(engine::Collider&)> on_enter;
  void OnTriggerEnter(engine::Collider& other) override {
    // Counted before the callback runs, because a callback may destroy the region that this
    // component belongs to.
    ++inside;
    if (on_enter) on_enter(other);
  }
  void OnTriggerExit(engine::Collider&) override { --inside; }
};

// One trigger region and one solid walker, each with its own log. The pointers do not own
// anything, so a test that destroys one of the two objects afterwards reads only the log of the
// other.
struct RegionScene {
  PhysicsWorld w;
  GameObject* region;
  GameObject* walker;
  Reports* region_log;
  Reports* walker_log;
  Counter* count;

  RegionScene() {
    // Spans x and z from -2 to 2 and y from 0 to 2. The walker starts at x = 10 with radius 0.5,
    // well clear of it.
    region = w.Box("Region", glm::vec3(0, 1, 0), glm::vec3(4, 2, 4), 0, /*is_static=*/true, /*trigger=*/true);
    region_log = region->AddComponent<Reports>();
    count = region->AddComponent<Counter>();
    walker = w.Sphere("Walker", glm::vec3(10, 1, 0), 0.5f);
    walker_log = walker->AddComponent<Reports>();
  }
  // Places the walker wholly inside the region (x 0.5 to 1.5) and runs the one frame that delivers
  // the enter reports.
  void WalkIn() {
    walker->transform().SetPosition(glm::vec3(1, 1, 0));
    w.Frames(1);
  }
};

}  // namespace

TEST(PhysicsEvents, EnteringAndLeavingATriggerReachesBothSidesOnce) {
  RegionScene s;
  s.w.Frames(3);
  EXPECT_TRUE(s.region_log->seen.empty());
  s.WalkIn();
  EXPECT_EQ(s.region_log->seen, Seen{"enter Walker"});
  EXPECT_EQ(s.walker_log->seen, Seen{"enter Region"});
  s.w.Frames(20);
  // A jump from one inside point to another must not count as leaving and entering again, so the
  // log keeps its single entry.
  s.walker->transform().SetPosition(glm::vec3(-1, 1, 1));  // still inside
  s.w.Frames(5);
  EXPECT_EQ(s.region_log->seen.size(), 1u);
  s.walker->transform().SetPosition(glm::vec3(-10, 1, 0));
  s.w.Frames(1);
  EXPECT_EQ(s.region_log->seen, (Seen{"enter Walker", "exit Walker"}));
  EXPECT_EQ(s.walker_log->seen, (Seen{"enter Region", "exit Region"}));
  EXPECT_EQ(s.count->inside, 0);
}

// Whatever way the walker vanishes, the region must hear exactly one exit, or a count like
// Counter's would never return to 0. The cases differ in when the exit comes: Destroy waits for
// the end of the frame, the others report before the call returns.
TEST(PhysicsEvents, LeavingTheWorldWhileInsideATriggerReportsAnExit) {
  struct Case {
    const char* name;
    std::function<void(RegionScene&)> leave;
    bool at_once;  // before the end of the frame
  };
  const std::vector<Case> cases = {
      {"object destroyed", [](RegionScene& s) { s.w.world().Destroy(s.walker); }, false},
      {"collider destroyed", [](RegionScene& s) { s.w.world().Destroy(s.walker->GetComponent<engine::Collider>()); },
       false},
      {"object destroyed at once", [](RegionScene& s) { s.w.world().DestroyImmediate(s.walker); }, true},
      {"collider disabled", [](RegionScene& s) { s.walker->GetComponent<engine::Collider>()->SetEnabled(false); },
       true},
      {"object deactivated", [](RegionScene& s) { s.walker->SetActive(false); }, true},
      {"parent deactivated",
       [](RegionScene& s) {
         // The walker itself stays switched on here; it becomes inactive only through its parent.
         GameObject* parent = s.w.world().CreateObject("Group");
         s.walker->SetParent(parent);
         parent->SetActive(false);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegionScene s;
    s.WalkIn();
    ASSERT_EQ(s.count->inside, 1);
    c.leave(s);
    if (!c.at_once) {
      EXPECT_EQ(s.count->inside, 1) << "destroyed objects stay until the end of the frame";
      s.w.Frames(1);
    }
    EXPECT_EQ(s.count->inside, 0);
    EXPECT_EQ(s.region_log->seen, (Seen{"enter Walker", "exit Walker"}));
    // Further frames must not add a second exit for a contact that has already been closed.
    s.w.Frames(3);
    EXPECT_EQ(s.region_log->seen.size(), 2u);
  }

  // Coming back in counts again; and a trigger that goes away lets go of what was inside it.
  RegionScene s;
  s.WalkIn();
  // Switching off reports the exit at once, even though the walker is back on before any frame
  // runs. The next frame then finds the overlap anew and reports a fresh enter.
  s.walker->SetActive(false);
  s.walker->SetActive(true);
  s.w.Frames(1);
  EXPECT_EQ(s.count->inside, 1);
  EXPECT_EQ(s.region_log->seen, (Seen{"enter Walker", "exit Walker", "enter Walker"}));
  s.w.world().Destroy(s.region);
  s.w.Frames(1);
  EXPECT_EQ(s.walker_log->seen, (Seen{"enter Region", "exit Region", "enter Region", "exit Region"}));
}

TEST(PhysicsEvents, PairsAreOnlyReportedWhereTheyMeanSomething) {
  PhysicsWorld w;
  // Static against static: never.
  GameObject* zone = w.Box("Zone", glm::vec3(0), glm::vec3(10, 10, 10), 0, true, true);
  auto* zone_log = zone->AddComponent<Reports>();
  w.Box("Rock", glm::vec3(1, 0, 0), glm::vec3(1, 1, 1), 0, true);
  // A moving object with a solid collider and a trigger child: the two never see each other.
  GameObject* player = w.Sphere("Player", glm::vec3(30, 0, 0), 0.5f);
  auto* player_log = player->AddComponent<Reports>();
  GameObject* reach = w.Sphere("Reach", glm::vec3(30, 0, 0), 2, 0, false, true);
  reach->SetParent(player);
  auto* reach_log = reach->AddComponent<Reports>();
  // Solid against solid without a dynamic body: nothing either.
  GameObject* cart = w.Box("Cart", glm::vec3(30, 0, 1), glm::vec3(1, 1, 1), 0, false);
  auto* cart_log = cart->AddComponent<Reports>();
  w.Frames(3);
  EXPECT_TRUE(zone_log->seen.empty());
  EXPECT_TRUE(player_log->seen.empty());
  // Reach has radius 2 and overlaps the cart, which spans z 0.5 to 1.5. A trigger against a solid
  // is reported even though neither object has a Rigidbody.
  EXPECT_EQ(reach_log->seen, Seen{"enter Cart"});
  EXPECT_EQ(cart_log->seen, Seen{"enter Reach"});
  // Walking the player into the zone: the zone hears both of its colliders.
  player->transform().SetPosition(glm::vec3(0, 0, 2));
  w.Frames(1);
  EXPECT_EQ(zone_log->seen, (Seen{"enter Player", "enter Reach"}));
  // Reach follows its parent to (0, 0, 2). The rock's nearest point is about 1.6 away, within the
  // radius of 2, while the player's own 0.5 falls short of it. The exit from the cart left behind
  // comes before the new enters.
  EXPECT_EQ(reach_log->seen, (Seen{"enter Cart", "exit Cart", "enter Zone", "enter Rock"}));
}

TEST(PhysicsEvents, ABodyLandingReportsOneCollisionEnterToBothSides) {
  PhysicsWorld w;
  GameObject* floor = w.Floor();
  floor->SetTag("Ground");
  auto* floor_log = floor->AddComponent<Reports>();
  GameObject* crate = w.Box("Crate", glm::vec3(0, 2, 0), glm::vec3(1, 1, 1), 0, false);
  crate->SetTag("Movable");
  auto* body = crate->AddComponent<engine::Rigidbody>();
  auto* crate_log = crate->AddComponent<Reports>();
  // The crate's underside drops 1.5 units, which takes a little over half a second. The rest of
  // the 100 frames it lies on the floor, where a repeated report would show up.
  w.Frames(100);
  EXPECT_EQ(crate_log->seen, Seen{"collide Floor [Ground]"});
  EXPECT_EQ(floor_log->seen, Seen{"collide Crate [Movable]"});
  // Each side is told about the other: the floor gets the crate's body, and the crate gets none
  // because the floor has no Rigidbody. The normal points towards the receiver, so it is up for
  // the crate and down for the floor.
  EXPECT_EQ(floor_log->last.rigidbody.get(), body);
  EXPECT_FALSE(crate_log->last.rigidbody);
  EXPECT_NEAR(crate_log->last.normal.y, 1, 1e-3);
  EXPECT_NEAR(floor_log->last.normal.y, -1, 1e-3);
  EXPECT_LT(crate_log->last.relative_velocity.y, -1);  // it was falling
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
}

TEST(PhysicsEvents, HandlersMaySwitchCollidersOffWhileReportsRun) {
  RegionScene s;
  GameObject* second = s.w.Sphere("Second", glm::vec3(10, 1, 0), 0.5f);
  // The first thing to enter switches the other off: its enter must not come after its exit.
  s.count->on_enter = [&](engine::Collider& other) {
    if (other.gameObject().name() == "Walker") second->GetComponent<engine::Collider>()->SetEnabled(false);
  };
  s.walker->transform().SetPosition(glm::vec3(1, 1, 0));
  second->transform().SetPosition(glm::vec3(-1, 1, 0));
  // Both spheres arrive in the same frame, so Second's enter is already due when Walker's handler
  // disables it. Having never been announced, it must cause neither an enter nor an exit.
  s.w.Frames(1);
  EXPECT_EQ(s.region_log->seen, Seen{"enter Walker"});
  EXPECT_EQ(s.count->inside, 1);
  // Destroying the trigger from inside its own report is fine too.
  s.count->on_enter = [&](engine::Collider&) { s.w.world().DestroyImmediate(s.region); };
  // Second still lies inside the region, so switching it on brings a new enter, and that runs the
  // handler which destroys the region. Walker must still get its exit.
  second->GetComponent<engine::Collider>()->SetEnabled(true);
  s.w.Frames(2);
  EXPECT_EQ(s.walker_log->seen, (Seen{"enter Region", "exit Region"}));
}

TEST(PhysicsEvents, ABodyMadeOfSeveralCollidersReportsThePartThatTouched) {
  PhysicsWorld w;
  GameObject* zone = w.Box("Zone", glm::vec3(4, 0, 0), glm::vec3(2, 2, 2), 0, true, /*trigger=*/true);
  std::vector<engine::Collider*> entered;
  // Keeps collider pointers rather than names, since both colliders belong to the same object and
  // a name could not tell them apart.
  struct Catch : engine::Component {
    std::vector<engine::Collider*>* out = nullptr;
    void OnTriggerEnter(engine::Collider& other) override { out->push_back(&other); }
  };
  zone->AddComponent<Catch>()->out = &entered;
  GameObject* cart = w.world().CreateObject("Cart");
  auto* left = cart->AddComponent<engine::BoxCollider>();
  left->SetCenter(glm::vec3(-4, 0, 0));
  auto* right = cart->AddComponent<engine::BoxCollider>();
  right->SetCenter(glm::vec3(4, 0, 0));
  auto* body = cart->AddComponent<engine::Rigidbody>();
  // Kinematic, so gravity does not pull the cart away from the heights that the rays and the zone
  // expect.
  body->is_kinematic = true;
  w.Frames(2);
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0], right);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(glm::vec3(-4, 5, 0), glm::vec3(0, -1, 0), 10, engine::kAllLayers,
                                       engine::QueryTriggers::Ignore, hit));
  EXPECT_EQ(hit.collider.get(), left);
  EXPECT_EQ(hit.rigidbody.get(), body);
  // Moving the body carries both parts.
  cart->transform().SetPosition(glm::vec3(8, 0, 0));
  // With the cart at x = 8 its parts are at 4 and 12, and the query sees this without a frame in
  // between. Triggers must be ignored here: the zone covers x 3 to 5 and its top at y = 1 would
  // stop the ray first.
  ASSERT_TRUE(engine::Physics::Raycast(glm::vec3(4, 5, 0), glm::vec3(0, -1, 0), 10, engine::kAllLayers,
                                       engine::QueryTriggers::Ignore, hit));
  EXPECT_EQ(hit.collider.get(), left);
  EXPECT_EQ(engine::Physics::OverlapSphere(glm::vec3(12, 0, 0), 0.2f), std::vector<engine::Collider*>{right});
}
