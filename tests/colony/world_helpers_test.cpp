/*
 * Checks the physics and navigation helpers on small worlds built from static boxes. The fixture
 * starts each test with an empty world, and Box and Ground add colliders on chosen layers. Ray
 * tests then ask PhysicsTool for ground or floor points, with a layer mask deciding what counts.
 * Path tests bake a navigation mesh over the ground first and then ask NavMeshTool for a path,
 * which arrives through a callback.
 */
#include <gtest/gtest.h>

#include <memory>

#include "colony/core/NavMeshTool.h"
#include "colony/core/PhysicsTool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"

using namespace Quarrow;
using engine::GameObject;

namespace {

class WorldHelpers : public ::testing::Test {
 protected:
  // The size is the full extent around the centre: Ground at height -0.5 with height 1 has its top
  // at 0. Tests cast rays straight after this call, without stepping the world.
  GameObject* Box(const std::string& name, const glm::vec3& center, const glm::vec3& size, int layer,
                  bool trigger = false) {
    GameObject* o = world.CreateObject(name);
    o->SetLayer(layer);
    o->SetStatic(true);
    o->transform().SetPosition(center);
    auto* c = o->AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return o;
  }
  // Flat ground with its top at height 0.
  GameObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {40, 1, 40}, engine::kFloorLayer); }

  engine::World world;
  const engine::LayerMask floor = engine::MaskOf(engine::kFloorLayer);
};

}  // namespace

TEST_F(WorldHelpers, GroundIsFoundStraightBelowWithinReach) {
  // Starts at 7 so that the check below can see a failed search overwrite it with zero.
  glm::vec3 g(7.0f);
  EXPECT_FALSE(PhysicsTool::FindGroundPosition({0, 3, 0}, floor, g, 999));
  EXPECT_EQ(g, glm::vec3(0.0f));

  Ground();
  ASSERT_TRUE(PhysicsTool::FindGroundPosition({2, 3, 1}, floor, g, 999));
  EXPECT_NEAR(g.x, 2, 2e-3);
  EXPECT_NEAR(g.y, 0, 2e-3);
  EXPECT_NEAR(g.z, 1, 2e-3);
  // Below the ground too: the ray starts max_y above the point.
  EXPECT_TRUE(PhysicsTool::FindGroundPosition({0, -5, 0}, floor, g, 999));
  EXPECT_NEAR(g.y, 0, 2e-3);
  // Out of reach, off the ground, or on layers the mask leaves out.
  EXPECT_FALSE(PhysicsTool::FindGroundPosition({0, 10, 0}, floor, g, 4));
  // Ground is 40 wide around the origin, so it ends at x = 20.
  EXPECT_FALSE(PhysicsTool::FindGroundPosition({100, 3, 0}, floor, g, 999));
  EXPECT_EQ(g, glm::vec3(0.0f));
  EXPECT_FALSE(PhysicsTool::FindGroundPosition({0, 3, 0}, engine::MaskOf(0), g, 999));
  EXPECT_TRUE(PhysicsTool::FindGroundPosition({0, 3, 0}, g, 999));
}

TEST_F(WorldHelpers, GroundFindingPassesThroughTriggers) {
  Ground();
  // The zone is on the floor layer, so the mask alone would let it count. If it did, the result
  // would be its top at height 2 and not the ground at 0.
  Box("Zone", {0, 1, 0}, {4, 2, 4}, engine::kFloorLayer, /*trigger=*/true);
  glm::vec3 g;
  ASSERT_TRUE(PhysicsTool::FindGroundPosition({0, 5, 0}, floor, g, 999));
  EXPECT_NEAR(g.y, 0, 2e-3);
}

// Unlike FindGroundPosition, this search stops at the first surface of any layer and then asks
// whether that surface's layer is in the mask. The rock therefore hides the ground beneath it.
TEST_F(WorldHelpers, AnObstacleOnTheGroundIsNotGround) {
  Ground();
  Box("Rock", {0, 0.5f, 0}, {1, 1, 1}, engine::kDefaultLayer);
  glm::vec3 g;
  EXPECT_FALSE(PhysicsTool::FindGroundPositionObstacle({0, 3, 0}, floor, g, true, 999));
  EXPECT_NEAR(g.y, 1, 2e-3);  // the rock's top: the hit point is still given
  // The same rock becomes valid ground once its layer is in the mask.
  EXPECT_TRUE(PhysicsTool::FindGroundPositionObstacle({0, 3, 0}, floor | engine::MaskOf(0), g, true, 999));
  EXPECT_TRUE(PhysicsTool::FindGroundPositionObstacle({5, 3, 0}, floor, g, true, 999));
  EXPECT_NEAR(g.y, 0, 2e-3);

  // A trigger volume counts as a surface unless it is ignored.
  Box("Zone", {5, 1, 0}, {2, 2, 2}, engine::kDefaultLayer, /*trigger=*/true);
  // The zone covers the same x = 5 that was clear a moment ago, so only the ignore-triggers flag
  // separates this call from the next.
  EXPECT_FALSE(PhysicsTool::FindGroundPositionObstacle({5, 3, 0}, floor, g, false, 999));
  EXPECT_TRUE(PhysicsTool::FindGroundPositionObstacle({5, 3, 0}, floor, g, true, 999));

  // With nothing hit at all, the point is reset to zero, unlike the blocked case above, which
  // reports where it was blocked.
  EXPECT_FALSE(PhysicsTool::FindGroundPositionObstacle({100, 3, 0}, floor, g, true, 999));
  EXPECT_EQ(g, glm::vec3(0.0f));
}

TEST_F(WorldHelpers, FloorRays) {
  Box("Floor patch", {0, -0.5f, 0}, {4, 1, 4}, engine::kFloorLayer);
  glm::vec3 p;
  // Hit within the ray's length.
  ASSERT_TRUE(PhysicsTool::RaycastFloorPos({0, 5, 0}, {0, -10, 0}, floor, p));
  EXPECT_NEAR(p.y, 0, 2e-3);
  // Too short: no hit, and the point stays where the ray began.
  EXPECT_FALSE(PhysicsTool::RaycastFloorPos({0, 5, 0}, {0, -2, 0}, floor, p));
  EXPECT_EQ(p, glm::vec3(0, 5, 0));

  // Without a hit, the plane at height 0 stands in, when the ray is heading for it.
  const glm::vec3 off = PhysicsTool::RaycastFloorPos({10, 4, 0}, {1, -1, 0}, floor);
  EXPECT_NEAR(off.x, 14, 2e-3);
  EXPECT_NEAR(off.y, 0, 2e-3);
  // Rising, level and zero-length rays never come down to the plane, so these three calls return
  // the zero vector.
  EXPECT_EQ(PhysicsTool::RaycastFloorPos({10, 4, 0}, {1, 1, 0}, floor), glm::vec3(0.0f));
  EXPECT_EQ(PhysicsTool::RaycastFloorPos({10, 4, 0}, {1, 0, 0}, floor), glm::vec3(0.0f));
  EXPECT_EQ(PhysicsTool::RaycastFloorPos({10, 4, 0}, {0, 0, 0}, floor), glm::vec3(0.0f));

  engine::RaycastHit hit;
  EXPECT_TRUE(PhysicsTool::RaycastCollisionLayer({0, 5, 0}, {0, -6, 0}, floor, hit));
  EXPECT_EQ(hit.game_object->name(), "Floor patch");
  // The same ray as above, but the mask holds only layer 3, so the patch is passed over.
  EXPECT_FALSE(PhysicsTool::RaycastCollisionLayer({0, 5, 0}, {0, -6, 0}, engine::MaskOf(3), hit));
  EXPECT_FALSE(PhysicsTool::RaycastCollisionLayer({0, 5, 0}, {0, 0, 0}, floor, hit));
}

TEST(PhysicsToolLayers, MasksAndMembership) {
  EXPECT_EQ(PhysicsTool::LayerToLayerMask(0), 1u);
  EXPECT_EQ(PhysicsTool::LayerToLayerMask(9), 512u);
  EXPECT_EQ(PhysicsTool::LayerToLayerMask(31), 0x80000000u);
  // The layer wraps to 0 to 31 before the shift: 32 becomes bit 0 and -1 becomes bit 31.
  EXPECT_EQ(PhysicsTool::LayerToLayerMask(32), 1u);  // modulo 32
  EXPECT_EQ(PhysicsTool::LayerToLayerMask(-1), 0x80000000u);

  struct Case {
    int layer;
    engine::LayerMask mask;
    bool expected;
  };
  // Layer 41 wraps to 9 and matches its mask. Layer 31 does not count as part of kAllLayers
  // although 30 does, so code that uses that mask can't rely on it to cover layer 31.
  const Case cases[] = {
      {9, PhysicsTool::LayerToLayerMask(9), true}, {9, PhysicsTool::LayerToLayerMask(8), false},
      {9, engine::kAllLayers, true},               {31, engine::kAllLayers, false},
      {30, engine::kAllLayers, true},              {0, 0u, false},
      {41, PhysicsTool::LayerToLayerMask(9), true},
  };
  for (const Case& c : cases) EXPECT_EQ(PhysicsTool::IsLayerInLayerMask(c.layer, c.mask), c.expected) << c.layer;
}

TEST_F(WorldHelpers, PathsAcrossTheGround) {
  Ground();
  // The ground has to be in the world before the bake, as the mesh is built from what is there.
  ASSERT_TRUE(engine::Navigation::Bake());
  int answers = 0;
  NavMeshToolPath got;
  // The callback writes to locals by reference, which works because it runs before CalculatePath
  // returns. The counter shows that it is called exactly once.
  NavMeshTool::CalculatePath({-5, 0, -5}, {6, 0, 4}, 1, 2.0f, [&](const NavMeshToolPath& p) {
    ++answers;
    got = p;
  });
  EXPECT_EQ(answers, 1);  // answered before the call returned
  EXPECT_TRUE(got.completed);
  EXPECT_TRUE(got.success);
  // Stops the test here if there are no corners, since front() on an empty path is undefined.
  ASSERT_GE(got.path.size(), 2u);
  EXPECT_NEAR(got.path.front().x, -5, 0.5);
  EXPECT_NEAR(got.GetDestination().x, 6, 0.5);
  EXPECT_NEAR(got.GetDestination().z, 4, 0.5);
}

TEST_F(WorldHelpers, APathToAPointFarFromTheMeshFailsWithoutCorners) {
  Ground();
  ASSERT_TRUE(engine::Navigation::Bake());
  NavMeshToolPath got;
  NavMeshTool::CalculatePath({0, 0, 0}, {0, 50, 0}, 1, 2.0f, [&](const NavMeshToolPath& p) { got = p; });
  EXPECT_TRUE(got.completed);
  EXPECT_FALSE(got.success);
  EXPECT_TRUE(got.path.empty());
  // With no corners to take the end from, GetDestination gives back the point that was asked for.
  EXPECT_EQ(got.GetDestination(), glm::vec3(0, 50, 0));

  // Areas the mask leaves out cannot carry the path either.
  NavMeshTool::CalculatePath({0, 0, 0}, {3, 0, 0}, 0, 2.0f, [&](const NavMeshToolPath& p) { got = p; });
  EXPECT_TRUE(got.completed);
  EXPECT_FALSE(got.success);
}
