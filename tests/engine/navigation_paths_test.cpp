#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/NavMeshSettings.h"
#include "physics_test_support.h"

using engine::GameObject;
using engine::kAllNavAreas;
using engine::Navigation;
using engine::NavHit;
using engine::NavPath;
using engine::NavPathStatus;
using physics_test::PhysicsWorld;

namespace {

// Does the segment a-b pass through the box's footprint (x and z)?
bool Crosses(const glm::vec3& a, const glm::vec3& b, const engine::Aabb& box) {
  for (int i = 0; i <= 100; ++i) {
    const glm::vec3 p = a + (b - a) * (float(i) / 100);
    if (p.x > box.min().x && p.x < box.max().x && p.z > box.min().z && p.z < box.max().z) return true;
  }
  return false;
}

float Length(const NavPath& path) {
  float total = 0;
  for (size_t i = 1; i < path.corners.size(); ++i) total += glm::length(path.corners[i] - path.corners[i - 1]);
  return total;
}

// 40 x 40 of flat ground, a wall across the middle (x -10..10 at z = 0) and a far island.
struct Yard {
  PhysicsWorld w;
  GameObject* wall;
  engine::NavMeshSettings* settings;

  Yard() {
    settings = w.world().CreateObject("Navigation")->AddComponent<engine::NavMeshSettings>();
    w.Floor(20);
    wall = w.Box("Wall", glm::vec3(0, 1, 0), glm::vec3(20, 2, 1));
    w.Box("Island", glm::vec3(40, -0.5f, 0), glm::vec3(10, 1, 10), engine::kFloorLayer);
  }
  bool Bake() { return Navigation::Bake(); }
};

}  // namespace

TEST(NavigationPaths, APathGoesAroundAnObstacleThatIsCutOutOfTheMesh) {
  Yard y;
  ASSERT_TRUE(y.Bake());
  NavPath path;
  EXPECT_EQ(Navigation::CalculatePath(glm::vec3(0, 0, -5), glm::vec3(0, 0, 5), kAllNavAreas, path),
            NavPathStatus::Complete);
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().z, -5, 0.05f);
  EXPECT_NEAR(path.corners.back().z, 5, 0.05f);
  EXPECT_NEAR(path.corners.back().x, 0, 0.05f);
  EXPECT_GT(Length(path), 2 * std::sqrt(100.0f + 25.0f) - 0.5f);  // around an end of the wall
  const engine::Aabb wall = y.wall->GetComponent<engine::Collider>()->bounds();
  for (size_t i = 1; i < path.corners.size(); ++i)
    EXPECT_FALSE(Crosses(path.corners[i - 1], path.corners[i], wall)) << "segment " << i;
  // Corners keep the agent's radius from the wall's ends.
  for (const glm::vec3& c : path.corners) {
    if (std::abs(c.z) < 0.5f) {
      EXPECT_GE(std::abs(c.x), 10 + 0.5f - 0.1f);
    }
  }
  // Nothing walkable is left inside the wall or on its top.
  NavHit hit;
  EXPECT_TRUE(Navigation::SamplePosition(glm::vec3(0, 0, 0), 3, kAllNavAreas, hit));
  EXPECT_GE(hit.distance, 0.5f + 0.5f - 0.1f);
  EXPECT_FALSE(Navigation::SamplePosition(glm::vec3(0, 2, 0), 0.5f, kAllNavAreas, hit));
  EXPECT_FALSE(Navigation::SamplePosition(glm::vec3(3, 0, 0), 0.4f, kAllNavAreas, hit));
  // A path with no wall in the way is one straight segment.
  EXPECT_EQ(Navigation::CalculatePath(glm::vec3(-15, 0, 5), glm::vec3(15, 0, 5), kAllNavAreas, path),
            NavPathStatus::Complete);
  EXPECT_EQ(path.corners.size(), 2u);
}

TEST(NavigationPaths, PointsOffTheMeshAreNotFoundAndPathsToThemFail) {
  Yard y;
  ASSERT_TRUE(y.Bake());
  NavHit hit;
  // On the ground: found at its own place.
  ASSERT_TRUE(Navigation::SamplePosition(glm::vec3(5, 0.3f, 5), 1, kAllNavAreas, hit));
  EXPECT_NEAR(hit.position.x, 5, 1e-3);
  EXPECT_NEAR(hit.position.y, 0, 0.02f);
  EXPECT_NEAR(hit.distance, 0.3f, 0.1f);
  EXPECT_EQ(hit.area, 0);
  // Past the edge (the mesh stops about an agent's radius short of x = 20) and above it: inside a
  // search box of 1 but 1.1 away in a straight line.
  ASSERT_TRUE(Navigation::SamplePosition(glm::vec3(25, 0, 5), 10, kAllNavAreas, hit));
  const glm::vec3 edge = hit.position;
  EXPECT_NEAR(edge.x, 19.5f, 0.4f);
  const glm::vec3 beyond = edge + glm::vec3(0.8f, 0.75f, 0);
  EXPECT_FALSE(Navigation::SamplePosition(beyond, 1, kAllNavAreas, hit));
  ASSERT_TRUE(Navigation::SamplePosition(beyond, 1.2f, kAllNavAreas, hit));
  EXPECT_NEAR(hit.position.x, edge.x, 1e-3);
  // The colony's request: ends placed first; a far target completes with no path.
  const glm::vec3 to(5, 0, 80);
  EXPECT_FALSE(Navigation::SamplePosition(to, 10, kAllNavAreas, hit));
  NavPath path;
  path.corners = {glm::vec3(1)};
  EXPECT_EQ(Navigation::CalculatePath(glm::vec3(0, 0, -5), to, kAllNavAreas, path), NavPathStatus::Failed);
  EXPECT_TRUE(path.corners.empty());
  EXPECT_EQ(Navigation::CalculatePath(to, glm::vec3(0, 0, -5), kAllNavAreas, path), NavPathStatus::Failed);
  // Without a mesh, everything fails.
  PhysicsWorld bare;
  EXPECT_FALSE(Navigation::Bake());
  EXPECT_FALSE(Navigation::SamplePosition(glm::vec3(0), 100, kAllNavAreas, hit));
  EXPECT_EQ(Navigation::CalculatePath(glm::vec3(0), glm::vec3(1), kAllNavAreas, path), NavPathStatus::Failed);
}

TEST(NavigationPaths, AnUnreachableIslandGivesAPartialPathToTheNearestPoint) {
  Yard y;
  ASSERT_TRUE(y.Bake());
  NavHit on_island;
  ASSERT_TRUE(Navigation::SamplePosition(glm::vec3(40, 0, 0), 1, kAllNavAreas, on_island));
  NavPath path;
  EXPECT_EQ(Navigation::CalculatePath(glm::vec3(0, 0, -10), on_island.position, kAllNavAreas, path),
            NavPathStatus::Partial);
  ASSERT_FALSE(path.corners.empty());
  // It ends on the near shore, nearer to the island than it started.
  EXPECT_NEAR(path.corners.back().x, 19.5f, 0.4f);
  EXPECT_LT(std::abs(path.corners.back().z), 19.5f);
  EXPECT_NEAR(path.corners.front().z, -10, 0.05f);
  // A path on the island itself is whole.
  EXPECT_EQ(Navigation::CalculatePath(glm::vec3(37, 0, -3), glm::vec3(43, 0, 3), kAllNavAreas, path),
            NavPathStatus::Complete);
}

TEST(NavigationPaths, AreaMasksLeaveOutTheAreasTheyDoNotName) {
  Yard y;
  // A band of area 3 across the whole yard north of the wall, and a not-walkable patch.
  y.settings->area_volumes = {{glm::vec3(0, 0, 8), glm::vec3(40, 2, 4), 3},
                              {glm::vec3(-15, 0, -15), glm::vec3(4, 2, 4), engine::kNotWalkableArea}};
  ASSERT_TRUE(y.Bake());
  const engine::NavAreaMask all_but_3 = kAllNavAreas & ~(1u << 3);
  NavHit hit;
  ASSERT_TRUE(Navigation::SamplePosition(glm::vec3(5, 0, 8), 0.5f, kAllNavAreas, hit));
  EXPECT_EQ(hit.area, 3);
  EXPECT_FALSE(Navigation::SamplePosition(glm::vec3(5, 0, 8), 0.5f, all_but_3, hit));
  ASSERT_TRUE(Navigation::SamplePosition(glm::vec3(5, 0, 8), 3, all_but_3, hit));
  EXPECT_EQ(hit.area, 0);
  EXPECT_NEAR(std::abs(hit.position.z - 8), 2, 0.3f);
  EXPECT_FALSE(Navigation::SamplePosition(glm::vec3(5, 0, 8), 3, 1u << 5, hit)) << "no ground of area 5";

  NavPath path;
  EXPECT_EQ(Navigation::CalculatePath(glm::vec3(5, 0, 3), glm::vec3(5, 0, 15), kAllNavAreas, path),
            NavPathStatus::Complete);
  EXPECT_EQ(Navigation::CalculatePath(glm::vec3(5, 0, 3), glm::vec3(5, 0, 15), all_but_3, path),
            NavPathStatus::Partial);
  EXPECT_LT(path.corners.back().z, 6.3f);
  EXPECT_EQ(Navigation::CalculatePath(glm::vec3(5, 0, 3), glm::vec3(5, 0, 8), all_but_3, path),
            NavPathStatus::Failed) << "the target is in an excluded area";
  // The not-walkable patch is cut out.
  EXPECT_FALSE(Navigation::SamplePosition(glm::vec3(-15, 0, -15), 1, kAllNavAreas, hit));

  // An out-of-range area number is refused with a warning, its volume unwalkable.
  engine::LogCapture log;
  y.settings->area_volumes = {{glm::vec3(-15, 0, -15), glm::vec3(4, 2, 4), 40}};
  ASSERT_TRUE(y.Bake());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Navigation area 40 is out of range"));
}

TEST(NavigationPaths, OnlyStaticSolidCollidersAreBaked) {
  PhysicsWorld w;
  w.Floor(20);
  w.Box("Crate", glm::vec3(0, 1, 0), glm::vec3(4, 2, 4), 0, /*is_static=*/false);
  w.Box("Zone", glm::vec3(10, 1, 0), glm::vec3(4, 2, 4), 0, true, /*trigger=*/true);
  GameObject* off = w.Box("Switched off", glm::vec3(-10, 1, 0), glm::vec3(4, 2, 4));
  off->GetComponent<engine::Collider>()->SetEnabled(false);
  GameObject* raised = w.Box("Raised floor", glm::vec3(0, 1, 10), glm::vec3(4, 2, 4), engine::kFloorLayer);
  ASSERT_TRUE(Navigation::Bake());
  NavHit hit;
  for (const glm::vec3& p : {glm::vec3(0, 0, 0), glm::vec3(10, 0, 0), glm::vec3(-10, 0, 0)}) {
    ASSERT_TRUE(Navigation::SamplePosition(p, 0.2f, kAllNavAreas, hit)) << p.x;
    EXPECT_NEAR(hit.position.y, 0, 0.02f);
  }
  // Ground on the floor layer is walkable on its top, whatever its height.
  ASSERT_TRUE(Navigation::SamplePosition(glm::vec3(0, 2, 10), 0.2f, kAllNavAreas, hit));
  EXPECT_NEAR(hit.position.y, 2, 0.02f);
  // ... and its hollow inside is not.
  EXPECT_FALSE(Navigation::SamplePosition(glm::vec3(0, 0, 10), 1, kAllNavAreas, hit));
  // Switching a collider on needs a new bake to count.
  off->GetComponent<engine::Collider>()->SetEnabled(true);
  ASSERT_TRUE(Navigation::SamplePosition(glm::vec3(-10, 0, 0), 0.2f, kAllNavAreas, hit));
  ASSERT_TRUE(Navigation::Bake());
  EXPECT_FALSE(Navigation::SamplePosition(glm::vec3(-10, 0, 0), 0.2f, kAllNavAreas, hit));
  EXPECT_EQ(raised->layer(), engine::kFloorLayer);
}
