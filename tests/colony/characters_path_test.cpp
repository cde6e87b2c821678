// Walking paths: re-pathing only past the threshold, the path queue's budget, islands of the mesh.
#include <memory>
#include <string>
#include <vector>

#include "characters_test_support.h"
#include "colony/core/NavMeshTool.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/StraightLineNavigator.h"

namespace Quarrow::Testing {
namespace {

class CharacterPathTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    // The queue and the budget are static and outlive a test, so each test starts with an empty
    // queue and puts the budget back when it ends.
    NavMeshTool::ClearQueue();
    budget = NavMeshTool::budget_per_frame;
  }
  void TearDown() override {
    NavMeshTool::budget_per_frame = budget;
    NavMeshTool::ClearQueue();
    CharacterTest::TearDown();
  }
  // Returned as well as installed, so that a test can read and reset its `paths` count of
  // searches.
  std::shared_ptr<engine::StraightLineNavigator> Straight() {
    auto nav = std::make_shared<engine::StraightLineNavigator>();
    engine::Navigation::SetNavigator(nav);
    return nav;
  }
  // The budget found at set-up, restored in TearDown.
  int budget = 0;
};

TEST_F(CharacterPathTest, ADestinationIsSearchedAgainOnlyWhenItMovedPastTheThreshold) {
  struct Case {
    float moved;  // how far the target moves after the first path
    int searches;
  };
  auto nav = Straight();
  float lane = 0;
  // The threshold lies between 0.45 and 0.6. The first path counts as one search, so 2 means a
  // single new one, and a jump of 4 needs no more than a jump of 0.6.
  for (const Case c : {Case{0.0f, 1}, Case{0.3f, 1}, Case{0.45f, 1}, Case{0.6f, 2}, Case{4.0f, 2}}) {
    SCOPED_TRACE(c.moved);
    // Walkers and targets of earlier cases stay in the world, so each case gets a lane of its own,
    // 20 units from the last.
    lane += 20;
    Character* walker = MakeCharacter("Walker", {0, 0, lane}, "", true);
    Interactable* target = MakeTarget("Target", {30, 0, lane});
    nav->paths = 0;
    walker->MoveToTarget(target, false);
    EXPECT_EQ(nav->paths, 1);
    EXPECT_TRUE(walker->GetPathfind()->HasPath());
    // The slow update follows the target twice a second; the pathfinder decides.
    target->transform().SetPosition({30, 0, lane + c.moved});
    // Twenty frames of a 30th of a second are about 0.67 seconds, enough for at least one slow
    // update whatever its phase.
    Frames(20);
    EXPECT_EQ(nav->paths, c.searches);
  }
}

TEST_F(CharacterPathTest, AWalkerFollowsItsPathToTheTargetAndActsThere) {
  Straight();
  Character* walker = MakeCharacter("Walker", {0, 0, 0}, "", true);
  walker->GetPathfind()->force_navmesh = true;
  Interactable* tree = MakeTarget("Tree", {12, 0, 0});
  auto chop = Action("chop");
  walker->Order(chop, tree, true);
  EXPECT_TRUE(walker->HasMoveTarget());
  Frames(120);
  ASSERT_TRUE(walker->GetAction());
  EXPECT_EQ(walker->GetAction()->id, "chop");
  // The walker stops about 1 unit short of the tree at x = 12, on the side it came from.
  EXPECT_LT(glm::distance(walker->transform().position(), glm::vec3(11, 0, 0)), 0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"start chop"}));
}

TEST_F(CharacterPathTest, RequestsPastTheFramesBudgetWaitTheirTurnOldestFirst) {
  Straight();
  NavMeshTool::budget_per_frame = 4;
  // A new frame starts with the whole budget of 4, whatever was spent before it.
  Frames(1);
  std::vector<int> answered;
  // The callback may run frames later, so it keeps its own copy of `i`; `answered` is taken by
  // reference and must outlive the queue.
  for (int i = 0; i < 10; ++i)
    NavMeshTool::CalculatePath({0, 0, 0}, {float(i), 0, 5}, 1, 10,
                               [&answered, i](const NavMeshToolPath&) { answered.push_back(i); });
  EXPECT_EQ(answered, (std::vector<int>{0, 1, 2, 3})) << "the budget answers at once";
  EXPECT_EQ(NavMeshTool::CountQueued(), 6u);
  // A new request waits behind the older ones even when a new frame has budget again.
  Frames(1);
  // The new frame's budget of 4 goes to requests 4 to 7. That leaves 8, 9 and 99, which fit into
  // one more frame.
  NavMeshTool::CalculatePath({0, 0, 0}, {0, 0, 9}, 1, 10, [&](const NavMeshToolPath&) { answered.push_back(99); });
  EXPECT_EQ(answered, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  NavMeshTool::ProcessQueue();
  Frames(1);
  NavMeshTool::ProcessQueue();
  EXPECT_EQ(answered, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 99}));
  EXPECT_EQ(NavMeshTool::CountQueued(), 0u);
}

TEST_F(CharacterPathTest, ACrowdRepathingInOneFrameIsSpreadOverFrames) {
  auto nav = Straight();
  NavMeshTool::budget_per_frame = 8;
  std::vector<Character*> crowd;
  for (int i = 0; i < 20; ++i) crowd.push_back(MakeCharacter("C" + std::to_string(i), {float(i), 0, 0}, "", true));
  Frames(1);
  nav->paths = 0;
  // Of the 20 requests 8 are answered at once and 12 wait. Two more frames take 8 and then 4,
  // which makes 20 searches in all.
  for (Character* c : crowd) c->OrderMoveTo({0, 0, 50});
  EXPECT_EQ(nav->paths, 8);
  int waiting = 0;
  for (Character* c : crowd) waiting += c->GetPathfind()->IsCalculating() ? 1 : 0;
  EXPECT_EQ(waiting, 12);
  Frames(2);
  EXPECT_EQ(nav->paths, 20);
  for (Character* c : crowd) EXPECT_TRUE(c->GetPathfind()->HasPath());

  // A walker gone before its answer comes is skipped.
  for (Character* c : crowd) c->OrderMoveTo({0, 0, -50});
  // The last walker asked last, so its request is still waiting when it is destroyed. Three frames
  // can answer up to 24 requests, more than the 20 made, so the queue must be empty afterwards.
  world->DestroyImmediate(&crowd.back()->gameObject());
  Frames(3);
  EXPECT_EQ(NavMeshTool::CountQueued(), 0u);
}

TEST_F(CharacterPathTest, ATargetOnAnotherIslandIsTurnedDownBeforeSearching) {
  // Two pads of ground with a gap no walk crosses.
  NewWorld();
  // The pads reach from x = -25 to -15 and from 15 to 25, with their tops at y = 0, so the gap
  // between them is 30 wide. The mesh can only be baked once both stand.
  Box("West", {-20, -0.5f, 0}, {10, 1, 10}, engine::kFloorLayer);
  Box("East", {20, -0.5f, 0}, {10, 1, 10}, engine::kFloorLayer);
  ASSERT_TRUE(engine::Navigation::Bake());
  EXPECT_TRUE(engine::Navigation::IsConnected({-22, 0, 0}, {-18, 0, 2}, 1));
  EXPECT_FALSE(engine::Navigation::IsConnected({-22, 0, 0}, {20, 0, 0}, 1));

  NavMeshToolPath across, along;
  NavMeshTool::CalculatePath({-22, 0, 0}, {20, 0, 0}, 1, 2, [&](const NavMeshToolPath& p) { across = p; });
  NavMeshTool::CalculatePath({-22, 0, 0}, {-18, 0, 3}, 1, 2, [&](const NavMeshToolPath& p) { along = p; });
  ASSERT_TRUE(across.completed);
  // `success` alone does not say that the goal was reached. A caller has to compare GetDestination
  // with what it asked for: here the path is a single point near x = -22, not 20.
  EXPECT_TRUE(across.success) << "answered as a path that cannot get there";
  ASSERT_EQ(across.path.size(), 1u);
  EXPECT_NEAR(across.GetDestination().x, -22, 0.5f) << "it ends where it starts";
  EXPECT_TRUE(along.success);
  EXPECT_NEAR(along.GetDestination().x, -18, 0.5f);

  // A walker sent across knows its target is out of reach.
  Character* walker = MakeCharacter("Walker", {-22, 0, 0}, "", true);
  walker->OrderMoveTo({20, 0, 0});
  // Asked without running a frame: the refusal is known as soon as the order is given.
  EXPECT_TRUE(walker->GetPathfind()->IsTargetUnreachable(1));
}

}  // namespace
}  // namespace Quarrow::Testing
