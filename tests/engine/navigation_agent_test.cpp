#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/StraightLineNavigator.h"
#include "engine/physics/Collider.h"

using engine::GameObject;
using engine::NavMeshAgent;
using engine::NavPathStatus;

namespace {

// Inside the wall's footprint (x -10..10, z -0.5..0.5)?
bool InWall(const glm::vec3& p) { return std::abs(p.x) < 10 && std::abs(p.z) < 0.5f; }

}  // namespace

TEST(NavigationAgent, ASceneBakesItsMeshWhenItLoadsAndAnAgentWalksItsPath) {
  engine::World world;
  ASSERT_TRUE(world.LoadSceneNow("TestNavigation"));
  auto* system = world.GetSystem<engine::NavigationSystem>();
  ASSERT_TRUE(system->bakedMesh());
  engine::NavHit hit;
  ASSERT_TRUE(engine::Navigation::SamplePosition(glm::vec3(3, 0, 12), 0.5f, engine::kAllNavAreas, hit));
  EXPECT_EQ(hit.area, 3) << "area volumes come from the scene's settings";

  GameObject* walker = world.Find("Walker");
  auto* agent = walker->GetComponent<NavMeshAgent>();
  ASSERT_TRUE(agent->SetDestination(glm::vec3(0, 0, 5)));
  EXPECT_TRUE(agent->hasPath());
  EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
  const float planned = agent->remainingDistance();
  EXPECT_GT(planned, 20);  // around an end of the wall
  float last = planned;
  int frames = 0;
  for (; agent->hasPath() && frames < 1000; ++frames) {
    world.Step(0.02f);
    EXPECT_FALSE(InWall(walker->transform().position())) << "frame " << frames;
    EXPECT_LE(agent->remainingDistance(), last + 1e-3f);
    last = agent->remainingDistance();
  }
  EXPECT_FALSE(agent->hasPath());
  // At speed 4 the walk takes about planned / 4 seconds, and ends the stopping distance short.
  EXPECT_NEAR(frames * 0.02f, (planned - 0.5f) / 4, 0.1f);
  EXPECT_NEAR(glm::length(walker->transform().position() - glm::vec3(0, 0, 5)), 0.5f, 0.05f);
  // It faces the way it last walked: towards the target, coming round the wall's end.
  const glm::vec3 forward = walker->transform().forward();
  EXPECT_GT(glm::dot(forward, glm::normalize(glm::vec3(0, 0, 5) - walker->transform().position())), 0.9f);

  // Destinations off the mesh are refused, and the agent stays where it is.
  const glm::vec3 here = walker->transform().position();
  EXPECT_FALSE(agent->SetDestination(glm::vec3(0, 0, 60)));
  EXPECT_FALSE(agent->hasPath());
  world.RunFrames(10, 0.02f);
  EXPECT_EQ(walker->transform().position(), here);
  // A stopped agent keeps its path but does not move.
  ASSERT_TRUE(agent->SetDestination(glm::vec3(15, 0, 15)));
  agent->is_stopped = true;
  world.RunFrames(10, 0.02f);
  EXPECT_EQ(walker->transform().position(), here);
  EXPECT_TRUE(agent->hasPath());
}

TEST(NavigationAgent, AStraightLineStandInTakesThePlaceOfTheMesh) {
  engine::World world;
  ASSERT_TRUE(world.LoadSceneNow("TestNavigation"));
  auto stand_in = std::make_shared<engine::StraightLineNavigator>();
  engine::Navigation::SetNavigator(stand_in);
  GameObject* walker = world.Find("Walker");
  auto* agent = walker->GetComponent<NavMeshAgent>();
  agent->stopping_distance = 0;
  ASSERT_TRUE(agent->SetDestination(glm::vec3(0, 0, 5)));
  EXPECT_EQ(stand_in->samples, 2);
  EXPECT_EQ(stand_in->paths, 1);
  EXPECT_NEAR(agent->remainingDistance(), 10, 1e-4);
  world.RunFrames(200, 0.02f);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_NEAR(glm::length(walker->transform().position() - glm::vec3(0, 0, 5)), 0, 1e-4);  // straight through

  engine::NavPath path;
  EXPECT_EQ(engine::Navigation::CalculatePath(glm::vec3(0, 0, -5), glm::vec3(0, 0, 5), engine::kAllNavAreas, path),
            NavPathStatus::Complete);
  EXPECT_EQ(path.corners.size(), 2u);
  // Taken away again, the baked mesh answers (and goes around the wall).
  engine::Navigation::SetNavigator(nullptr);
  engine::Navigation::CalculatePath(glm::vec3(0, 0, -5), glm::vec3(0, 0, 5), engine::kAllNavAreas, path);
  EXPECT_GT(path.corners.size(), 2u);
  // A scene change bakes a new mesh but keeps a stand-in in charge.
  engine::Navigation::SetNavigator(stand_in);
  ASSERT_TRUE(world.LoadSceneNow("TestNavigation"));
  engine::Navigation::CalculatePath(glm::vec3(0, 0, -5), glm::vec3(0, 0, 5), engine::kAllNavAreas, path);
  EXPECT_EQ(path.corners.size(), 2u);
}
