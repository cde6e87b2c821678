// Regions: the box from their collider, containment, random positions, the look-up by id, and
// the counting of characters that enter and leave (through the physics too, including one that
// is destroyed inside, and leaves of characters that were never counted in).
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "colony/world/Region.h"
#include "colony/world/Selectable.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "world_test_support.h"

namespace Quarrow::Testing {
namespace {

// Checks a region's box and look-ups against hand-worked numbers, and its count of characters
// inside both by direct OnEnter and OnExit calls and by moving colliders through stepped physics.
// The helpers fill an inactive object and start it last, so the creation steps meet a sized
// collider and the character's groups. In the direct-call tests the walkers stand 50 units or more
// from the box, so the calls alone drive the count. Callbacks append to local lists or counters,
// which pins how often they are raised.
class RegionTest : public WorldTest {
 protected:
  // A trigger box of `size` at `pos`, drawn by a mesh renderer (for placing it in the editor).
  Region* MakeRegion(const std::string& id, const glm::vec3& pos, const glm::vec3& size = {4, 2, 6}) {
    engine::GameObject* o = Make<engine::MeshRenderer, engine::BoxCollider, Region>("Region " + id, pos);
    auto* box = o->GetComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(true);
    o->SetStatic(true);
    o->GetComponent<Region>()->region_id = id;
    Start(o);
    return o->GetComponent<Region>();
  }
  // A character with a body the physics sees, optionally in a group.
  Character* MakeWalker(const std::string& name, const glm::vec3& pos, const GroupData* group = nullptr) {
    engine::GameObject* o = Make<engine::SphereCollider, Selectable, Character>(name, pos);
    o->GetComponent<engine::SphereCollider>()->SetRadius(0.25f);
    // The component's list holds shared pointers, so the raw pointer supplies just the id and the
    // asset is loaded by path. This needs a group's file name to equal its id.
    if (group)
      o->GetComponent<Selectable>()->groups = {engine::Content::Load<GroupData>("groups/" + group->id)};
    Start(o);
    return o->GetComponent<Character>();
  }
  void Physics(int frames = 2) { world->RunFrames(frames, 0.02f); }
};

TEST_F(RegionTest, TheVolumeIsTheCollidersBoxAndIsNotDrawn) {
  Region* r = MakeRegion("camp", {10, 1, 0});
  EXPECT_EQ(r->center, glm::vec3(10, 1, 0));
  EXPECT_EQ(r->extents, glm::vec3(2, 1, 3));
  EXPECT_FALSE(r->GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_EQ(r->nb_in_region, 0);
  EXPECT_FALSE(r->IsActivated());
  struct Case {
    glm::vec3 p;
    bool inside, xy, xz;
  };
  // The box spans x 8 to 12, y 0 to 2 and z -3 to 3. At y = 5 a point still passes XZ, which
  // leaves height out, and at z = 7 it passes XY, which leaves depth out. x = 12 fails all three
  // because each of them tests x.
  const Case cases[] = {
      {{10, 1, 0}, true, true, true},
      {{12, 1, 0}, false, false, false},  // on a face: strictly inside only
      {{11.9f, 1.9f, 2.9f}, true, true, true},
      {{11, 5, 0}, false, false, true},   // above it
      {{11, 1, 7}, false, true, false},   // beyond it in depth
  };
  for (const Case& c : cases) {
    EXPECT_EQ(r->IsInside(c.p), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
    EXPECT_EQ(r->IsInsideXY(c.p), c.xy) << c.p.x << " " << c.p.y << " " << c.p.z;
    EXPECT_EQ(r->IsInsideXZ(c.p), c.xz) << c.p.x << " " << c.p.y << " " << c.p.z;
  }
  // The bounds here include the faces, unlike IsInside, so a random point that lands exactly on a
  // face is accepted.
  for (int i = 0; i < 50; ++i) {
    const glm::vec3 p = r->PickRandomPosition();
    EXPECT_TRUE(p.x >= 8 && p.x <= 12 && p.y >= 0 && p.y <= 2 && p.z >= -3 && p.z <= 3);
  }
}

TEST_F(RegionTest, EveryEntryIsRaisedButTheExitOnlyWhenTheLastOneLeaves) {
  Region* r = MakeRegion("camp", {0, 0, 0});
  Character* a = MakeWalker("A", {50, 0, 0});
  Character* b = MakeWalker("B", {60, 0, 0});
  std::vector<std::string> calls;
  r->onEnterRegion.Add([&](Character* c) { calls.push_back("enter " + c->name()); });
  r->onExitRegion.Add([&](Character* c) { calls.push_back("exit " + c->name()); });
  r->OnEnter(a->AsCharacter());
  r->OnEnter(b->AsCharacter());
  EXPECT_EQ(r->nb_in_region, 2);
  EXPECT_TRUE(r->IsActivated());
  // The count goes from 2 to 1, so no exit is raised. B's leave takes it to 0 and the callback
  // gets B.
  r->OnExit(a->AsCharacter());
  EXPECT_EQ(calls, (std::vector<std::string>{"enter A", "enter B"}));
  r->OnExit(b->AsCharacter());
  EXPECT_EQ(calls, (std::vector<std::string>{"enter A", "enter B", "exit B"}));
  EXPECT_EQ(r->nb_in_region, 0);
  r->OnEnter(nullptr);  // a collider without a character
  r->OnExit(nullptr);
  EXPECT_EQ(r->nb_in_region, 0);
  // The region is empty, yet both calls raise their callbacks: the effects depend neither on the
  // count nor on an earlier entry.
  r->TriggerRegionEffects(a->AsCharacter());
  r->TriggerRegionEffectsExit(a->AsCharacter());
  EXPECT_EQ(calls.back(), "exit A");
  EXPECT_EQ(r->nb_in_region, 0) << "the effects alone do not count";
}

TEST_F(RegionTest, ATriggerGroupIgnoresOtherCharacters) {
  Region* r = MakeRegion("workshop", {0, 0, 0});
  // Set after the region has started, so the filter must be read when a character enters, not at
  // creation.
  r->trigger_group = engine::Content::Load<GroupData>("groups/workers");
  Character* worker = MakeWalker("Worker", {50, 0, 0}, r->trigger_group.get());
  Character* visitor = MakeWalker("Visitor", {60, 0, 0});
  int enters = 0, exits = 0;
  r->onEnterRegion.Add([&](Character*) { ++enters; });
  r->onExitRegion.Add([&](Character*) { ++exits; });
  r->OnEnter(visitor->AsCharacter());
  EXPECT_EQ(r->nb_in_region, 0);
  r->OnEnter(worker->AsCharacter());
  // The worker is inside, so counting this leave would take 1 to 0 and wrongly raise the exit.
  r->OnExit(visitor->AsCharacter());
  EXPECT_EQ(r->nb_in_region, 1);
  EXPECT_EQ(exits, 0);
  r->OnExit(worker->AsCharacter());
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
}

// Only a character that was counted in is counted out: a leave without an entry, or by one the
// group kept out on the way in, changes nothing. Steps: "+W" W enters, "-W" W leaves, "joinW" /
// "quitW" W joins or quits the workers; W and X are workers, V is not.
TEST_F(RegionTest, OnlyCharactersThatEnteredAreCountedOut) {
  struct Case {
    std::vector<std::string> steps;
    int inside;
    std::vector<std::string> calls;
  };
  // In the third row the count goes 1, 1, 1, 2, 1: X's two early leaves are ignored, and X is
  // still inside when W goes, so no exit is raised. Membership is judged on the way in: V, kept
  // out and then joining, is not counted out, while W, counted in and then quitting, is. A double
  // entry counts 2 and needs two leaves.
  const Case cases[] = {
      {{"-W", "+W"}, 1, {"enter W"}},
      {{"-W", "+W", "-W"}, 0, {"enter W", "exit W"}},
      {{"+W", "-X", "-X", "+X", "-W"}, 1, {"enter W", "enter X"}},
      {{"+W", "+W", "-W"}, 1, {"enter W", "enter W"}},  // two colliders of one character
      {{"+V", "-V", "+W"}, 1, {"enter W"}},
      {{"+V", "joinV", "-V", "+W", "-W"}, 0, {"enter W", "exit W"}},
      {{"+W", "quitW", "-W"}, 0, {"enter W", "exit W"}},
  };
  const auto workers = engine::Content::Load<GroupData>("groups/workers");
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& step : c.steps) name += step + " ";
    SCOPED_TRACE(name);
    Region* r = MakeRegion("workshop", {0, 0, 0});
    r->trigger_group = workers;
    std::map<std::string, Character*> who = {{"W", MakeWalker("W", {50, 0, 0}, workers.get())},
                                                 {"X", MakeWalker("X", {60, 0, 0}, workers.get())},
                                                 {"V", MakeWalker("V", {70, 0, 0})}};
    std::vector<std::string> calls;
    r->onEnterRegion.Add([&](Character* a) { calls.push_back("enter " + a->name()); });
    r->onExitRegion.Add([&](Character* a) { calls.push_back("exit " + a->name()); });
    for (const std::string& step : c.steps) {
      const bool moves = step[0] == '+' || step[0] == '-';
      // The name follows a one-character sign or a four-letter word, so "+W" gives "W" and "joinV"
      // gives "V". An unknown name makes at() throw.
      Character* actor = who.at(step.substr(moves ? 1 : 4));
      std::vector<std::shared_ptr<GroupData>>& groups = actor->GetComponent<Selectable>()->groups;
      if (step[0] == '+') r->OnEnter(actor->AsCharacter());
      if (step[0] == '-') r->OnExit(actor->AsCharacter());
      if (step.starts_with("join")) groups = {workers};
      if (step.starts_with("quit")) groups.clear();
    }
    EXPECT_EQ(r->nb_in_region, c.inside);
    EXPECT_EQ(r->IsActivated(), c.inside > 0);
    EXPECT_EQ(calls, c.calls);
    // The callbacks refer to this pass's local list, so the region has to go before the list does.
    // The step completes the destruction, and the next case starts with fresh characters and
    // groups.
    world->Destroy(&r->gameObject());
    for (auto& [n, actor] : who) world->Destroy(&actor->gameObject());
    world->Step(0.01f);
  }
}

TEST_F(RegionTest, CharactersWalkingInAndOutAreCountedAndOneDestroyedInsideLeaves) {
  Region* r = MakeRegion("camp", {0, 1, 0});
  Character* a = MakeWalker("A", {20, 1, 0});
  Character* b = MakeWalker("B", {30, 1, 0});
  // It has a collider but no Character, so moving it into the box later must leave the count at
  // two.
  Start(Make<engine::SphereCollider>("A rolling stone", {40, 1, 0}));
  std::vector<std::string> calls;
  r->onEnterRegion.Add([&](Character* c) { calls.push_back("enter " + c->name()); });
  r->onExitRegion.Add([&](Character*) { calls.push_back("exit"); });
  Physics();
  EXPECT_EQ(r->nb_in_region, 0);

  // All three land within x -2 to 2, y 0 to 2 and z -3 to 3. The frames that follow let the
  // physics report the overlaps.
  a->transform().SetPosition({0, 1, 0});
  b->transform().SetPosition({1, 1, 1});
  world->Find("A rolling stone")->transform().SetPosition({-1, 1, 0});
  Physics();
  EXPECT_EQ(r->nb_in_region, 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"enter A", "enter B"}));

  a->transform().SetPosition({20, 1, 0});
  Physics();
  EXPECT_EQ(r->nb_in_region, 1);
  EXPECT_EQ(calls.size(), 2u) << "one is still inside";

  world->Destroy(&b->gameObject());  // killed inside
  Physics();
  EXPECT_EQ(r->nb_in_region, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"enter A", "enter B", "exit"}));
}

TEST_F(RegionTest, LookUpsById) {
  Region* a = MakeRegion("wood", {0, 0, 0});
  Region* b = MakeRegion("wood", {20, 0, 0});
  Region* c = MakeRegion("wood", {40, 0, 0});
  Region* lake = MakeRegion("lake", {60, 0, 0});
  Region* unnamed = MakeRegion("", {80, 0, 0});
  EXPECT_EQ(Region::GetAll("wood"), (std::vector<Region*>{a, b, c}));
  EXPECT_EQ(Region::Get("lake"), lake);
  EXPECT_EQ(Region::Get("sea"), nullptr);
  EXPECT_EQ(Region::Get(""), nullptr) << "an empty id names no region";
  EXPECT_TRUE(Region::GetAll("").empty());
  // With even odds, the chance that 100 draws miss one of three regions is negligible, so the
  // whole set is expected.
  std::set<Region*> seen;
  for (int i = 0; i < 100; ++i) seen.insert(Region::Get("wood"));
  EXPECT_EQ(seen, (std::set<Region*>{a, b, c})) << "one of the three at random";
  // From x = 75 the unnamed region is 5 away and the lake 15, so an empty id does not hide a
  // region here. From x = 70 both are 10 away, inside a range of 11 but outside 5.
  EXPECT_EQ(Region::GetNearest({75, 0, 0}, 10), unnamed);
  EXPECT_EQ(Region::GetNearest({70, 0, 0}, 11), lake) << "a tie goes to the earlier";
  EXPECT_EQ(Region::GetNearest({70, 0, 0}, 5), nullptr);
  EXPECT_EQ(Region::GetAll().size(), 5u);
}

}  // namespace
}  // namespace Quarrow::Testing
