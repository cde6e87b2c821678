// Bakes from scenery larger than one bake covers: a collider with an absurd size (one bad value
// in a scene file) or lying far from the origin. The bake warns, keeps the part nearest the
// origin and still works there.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/navigation/DetourNavigator.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSystem.h"
#include "physics_test_support.h"

using engine::kAllNavAreas;
using engine::Navigation;
using engine::NavHit;
using engine::NavPath;
using engine::NavPathStatus;
using physics_test::PhysicsWorld;

namespace {

struct Oversized {
  const char* name;
  glm::vec3 position, size;
  int layer;
  glm::vec3 covered;  // a point of the yard under the collider: cut out of the mesh
  bool wall;          // it runs across the whole yard, through `covered`, along x or z
};

void PrintTo(const Oversized& c, std::ostream* os) { *os << c.name; }

class NavigationOversized : public ::testing::TestWithParam<Oversized> {};

// 40 x 40 of floor and one collider that is far too large.
TEST_P(NavigationOversized, TheBakeWarnsAndKeepsWhatFitsAroundTheOrigin) {
  const Oversized& c = GetParam();
  PhysicsWorld w;
  w.Floor(20);
  w.Box(c.name, c.position, c.size, c.layer);
  engine::LogCapture log;
  ASSERT_TRUE(Navigation::Bake());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "more than one bake covers"));
  NavHit hit;
  EXPECT_FALSE(Navigation::SamplePosition(c.covered, 0.4f, kAllNavAreas, hit)) << "the collider is cut out";
  // Two points of the yard on either side of the collider, 5 away from it.
  const glm::vec3 side = c.size.x > c.size.z ? glm::vec3(0, 0, 5) : glm::vec3(5, 0, 0);
  for (const glm::vec3& p : {c.covered - side, c.covered + side}) {
    ASSERT_TRUE(Navigation::SamplePosition(p, 0.2f, kAllNavAreas, hit)) << "the yard is walkable";
    EXPECT_NEAR(hit.position.y, 0, 0.02f);
  }
  NavPath path;
  EXPECT_EQ(Navigation::CalculatePath(c.covered - side, c.covered + side, kAllNavAreas, path),
            c.wall ? NavPathStatus::Partial : NavPathStatus::Complete);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, NavigationOversized,
    ::testing::Values(Oversized{"WallAlongX", {0, 1, 0}, {1e8f, 2, 1}, engine::kDefaultLayer, {5, 0, 0}, true},
                      Oversized{"WallAlongZ", {0, 1, 0}, {1, 2, 1e9f}, engine::kDefaultLayer, {0, 0, -5}, true},
                      Oversized{"LongestWall", {0, 1, 0}, {3e38f, 2, 1}, engine::kDefaultLayer, {-5, 0, 0}, true},
                      Oversized{"GroundStrip", {0, 1, 0}, {1e9f, 1, 1}, engine::kFloorLayer, {5, 0, 0}, true},
                      Oversized{"Pillar", {-5, 1, 5}, {1, 1e9f, 1}, engine::kDefaultLayer, {-5, 0, 5}, false},
                      Oversized{"GroundTower", {-5, 1, 5}, {1, 1e10f, 1}, engine::kFloorLayer, {-5, 0, 5}, false}),
    [](const ::testing::TestParamInfo<Oversized>& info) { return std::string(info.param.name); });

// A bake of a boundless floor covers the cell budget nearest the origin, whole tiles of it.
TEST(NavigationBake, ABoundlessFloorIsBakedAsFarAsTheCellBudgetGoes) {
  PhysicsWorld w;
  w.Box("Floor", glm::vec3(0, -0.5f, 0), glm::vec3(1e8f, 1, 1e8f), engine::kFloorLayer);
  engine::NavMeshInput input = w.world().GetSystem<engine::NavigationSystem>()->CollectInput();
  input.settings.tile_size = 64;
  input.settings.max_cells = 256.0 * 256;  // 64 x 64 units in 16 tiles
  engine::LogCapture log;
  std::string error;
  std::unique_ptr<engine::DetourNavigator> nav = engine::DetourNavigator::Build(input, &error);
  ASSERT_TRUE(nav) << error;
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "only 64 x "));
  EXPECT_EQ(nav->tileCount(), 16);
  NavHit hit;
  EXPECT_TRUE(nav->SamplePosition(glm::vec3(30, 0, -30), 0.2f, kAllNavAreas, hit));
  EXPECT_FALSE(nav->SamplePosition(glm::vec3(40, 0, 0), 1, kAllNavAreas, hit)) << "beyond the budget";
  NavPath path;
  EXPECT_EQ(nav->CalculatePath(glm::vec3(-30, 0, 0), glm::vec3(30, 0, 0), kAllNavAreas, path), NavPathStatus::Complete);
  EXPECT_EQ(path.corners.size(), 2u);

  // A rock far out is left out; the yard is baked. Scenery that lies wholly out of reach leaves
  // nothing to bake.
  PhysicsWorld yard;
  yard.Floor(20);
  yard.Box("Far rock", glm::vec3(1e7f, 0, 0), glm::vec3(1));
  ASSERT_TRUE(Navigation::Bake());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "spans 10000020 x "));
  EXPECT_TRUE(Navigation::SamplePosition(glm::vec3(15, 0, 15), 0.2f, kAllNavAreas, hit));
  PhysicsWorld far;
  far.Box("Far floor", glm::vec3(5e5f, 0, 0), glm::vec3(10, 1, 10), engine::kFloorLayer);
  EXPECT_FALSE(Navigation::Bake());
}

}  // namespace
