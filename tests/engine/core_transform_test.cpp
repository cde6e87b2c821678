// Cached world placement: every way a placement can change (a local setter, a world setter, a
// change of parent, a change anywhere up the chain) shows in the next read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using engine::GameObject;
using engine::Transform;
using engine::World;

namespace {

// The placement worked out from scratch, up the whole chain.
glm::mat4 Reference(const GameObject& o) {
  // Local values and the parent link go in and the cached world matrix is not read, so a stale
  // cache cannot slip into the expected value.
  const Transform& t = o.transform();
  // With column vectors the rightmost factor acts first: scale, then turn, then move. With scale
  // 2, no turn and position (3, 0, 0), the point (1, 0, 0) lands at (5, 0, 0); another order would
  // scale or turn the offset too.
  glm::mat4 local = glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                    glm::scale(glm::mat4(1), t.localScale());
  // The parent's matrix goes on the left, so a point passes through the object's own placement
  // before its parent's. The recursion ends at an object without a parent.
  return o.parent() ? Reference(*o.parent()) * local : local;
}

// Compares three separate reads with the reference: the whole matrix, the position, and the way
// back from world to local space. A fault in one of them shows even when the others agree.
void ExpectMatches(const GameObject& o) {
  const glm::mat4 want = Reference(o);
  const glm::mat4 got = o.transform().localToWorldMatrix();
  // glm indexes the column first, so column 3 holds the translation that the position is compared
  // with below.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], want[c][r], 1e-4f) << o.name() << " [" << c << "][" << r << "]";
  const glm::vec3 p = o.transform().position();
  EXPECT_NEAR(glm::length(p - glm::vec3(want[3])), 0, 1e-4f) << o.name();
  // An object's own world position is the origin of its local space, so the way back must give
  // zero. The tolerance here is ten times wider than for the matrix.
  const glm::vec3 back = o.transform().InverseTransformPoint(p);
  EXPECT_NEAR(glm::length(back), 0, 1e-3f) << o.name();
}

// The steps run in order on one scene, and each starts from what the last one left: leaf goes
// under other, then to the top, then becomes mid's parent. Moving or removing a step changes what
// the later ones exercise.
TEST(TransformCache, EveryChangeShowsInTheNextRead) {
  World world;
  GameObject* root = world.CreateObject("Root");
  GameObject* mid = world.CreateObject("Mid", root);
  GameObject* leaf = world.CreateObject("Leaf", mid);
  GameObject* other = world.CreateObject("Other");
  mid->transform().SetLocalPosition({0, 1, 0});
  leaf->transform().SetLocalPosition({0, 0, 2});
  other->transform().SetLocalPosition({5, 0, 0});
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"root moved by its local setter", [&] { root->transform().SetLocalPosition({3, 0, 0}); }},
      {"root turned by its local setter", [&] { root->transform().SetLocalRotation(engine::QuatFromEuler({0, 90, 0})); }},
      {"root scaled by its local setter", [&] { root->transform().SetLocalScale({2, 2, 2}); }},
      {"mid moved by a setter", [&] { mid->transform().SetPosition({1, 1, 1}); }},
      {"mid turned by Rotate", [&] { mid->transform().Rotate({0, 0, 30}); }},
      {"leaf's local turn set from Euler angles", [&] { leaf->transform().SetLocalEulerAngles({10, 0, 0}); }},
      {"leaf moved to another parent", [&] { leaf->SetParent(other); }},
      {"the new parent moved", [&] { other->transform().Translate({0, 0, 7}); }},
      {"leaf back at the top, keeping its place", [&] { leaf->SetParent(nullptr); }},
      {"mid under leaf without keeping its place", [&] { mid->SetParent(leaf, false); }},
      {"leaf, now an ancestor of mid, scaled", [&] { leaf->transform().SetLocalScale({1, 3, 1}); }},
      {"a value set again to what it is", [&] { leaf->transform().SetLocalScale(leaf->transform().localScale()); }},
      {"leaf scaled unevenly and turned, then mid moved, before any read",
       [&] {
         // Leaf is mid's parent here. An uneven scale above a turned child shears the child's
         // world matrix, which a position, a rotation and a scale cannot express, so the
         // comparison of whole matrices matters.
         leaf->transform().SetLocalScale({2, 1, 0.5f});
         leaf->transform().Rotate({0, 45, 0});
         mid->transform().SetLocalPosition({1, 2, 3});
       }},
      {"mid read alone between two moves of its parent",
       [&] {
         leaf->transform().SetLocalPosition({1, 0, 0});
         // Called for its effect on the cache; the value is dropped. Mid is fresh after this, so
         // the next move of leaf must mark it stale again, or mid keeps the placement it had with
         // leaf at x = 1.
         mid->transform().position();
         leaf->transform().SetLocalPosition({2, 0, 0});
       }},
      {"leaf read alone between two of its own moves",
       [&] {
         leaf->transform().SetLocalPosition({0, 0, 4});
         // The same trap on the object itself: this read refreshes leaf, and the second move must
         // not be taken as covered by the first.
         leaf->transform().position();
         leaf->transform().SetLocalPosition({0, -1, 4});
       }},
      {"the moved list taken between two moves",
       [&] {
         leaf->transform().SetLocalPosition({3, 0, 0});
         std::vector<GameObject*> taken;
         // Emptying the list of moved objects must not disturb the cache's own bookkeeping. Leaf
         // is at the top of its chain here, so its world x must end as 4, not 3.
         world.TakeMoved(taken);
         leaf->transform().SetLocalPosition({4, 0, 0});
       }},
      {"other placed under mid while mid is stale, then mid scaled",
       [&] {
         mid->transform().SetLocalPosition({0, 1, 1});
         // Other's cache is warm when it joins a parent that is already stale. If scaling mid
         // stopped early because mid was stale before, other would keep its old placement.
         other->SetParent(mid, false);
         mid->transform().SetLocalScale({3, 3, 3});
       }},
      {"mid's parent turned, with two levels under mid",
       [&] { leaf->transform().SetRotation(engine::QuatFromEuler({0, 0, 60})); }},
      {"root given mid back, keeping its place", [&] { mid->SetParent(root); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    // With a cold cache the next read would compute the placement anyway, and a change that
    // forgets to mark it stale would pass unseen.
    for (GameObject* o : {root, mid, leaf, other}) o->transform().position();  // warm every cache
    c.change();
    // The objects that a step should leave alone are compared too, along with those it moves.
    for (GameObject* o : {root, mid, leaf, other}) ExpectMatches(*o);
  }
}

// Names of the objects listed as moved since the last look.
std::vector<std::string> Moved(World& world) {
  std::vector<GameObject*> moved;
  // Taking the list also empties it, which is why a step that changes nothing can expect no names.
  // The order of the list is kept in the names.
  world.TakeMoved(moved);
  std::vector<std::string> names;
  for (const GameObject* o : moved) names.push_back(o->name());
  return names;
}

// Each step's list must match exactly, in order and without repeats. The scene carries over: once
// Leaf and New hang under Other, setting Other's static flag lists those three, and setting it
// again to the same value lists none.
TEST(TransformMoves, EachChangeListsTheObjectAndThoseUnderItOnce) {
  World world;
  GameObject* root = world.CreateObject("Root");
  GameObject* mid = world.CreateObject("Mid", root);
  GameObject* leaf = world.CreateObject("Leaf", mid);
  GameObject* other = world.CreateObject("Other");
  using Names = std::vector<std::string>;
  const struct {
    const char* what;
    std::function<void()> change;
    Names listed;
  } changes[] = {
      {"a local setter: the object and everything under it", [&] { root->transform().SetLocalPosition({1, 0, 0}); },
       {"Root", "Mid", "Leaf"}},
      {"the value it has already", [&] { root->transform().SetLocalPosition({1, 0, 0}); }, {}},
      {"two changes of one object", [&] {
         mid->transform().SetLocalPosition({0, 1, 0});
         mid->transform().SetLocalRotation(engine::QuatFromEuler({0, 30, 0}));
       }, {"Mid", "Leaf"}},
      {"a child, then its parent", [&] {
         // Leaf is listed first by its own change. The change to Mid then adds Mid but not Leaf a
         // second time, so the result is Leaf, Mid and not parent before child.
         leaf->transform().SetLocalScale({2, 2, 2});
         mid->transform().SetLocalScale({2, 2, 2});
       }, {"Leaf", "Mid"}},
      {"a read between two changes", [&] {
         mid->transform().SetLocalPosition({0, 2, 0});
         // The read refreshes the cached placement but must not count as taking the list: Mid and
         // Leaf still appear once each after the second move.
         leaf->transform().position();
         mid->transform().SetLocalPosition({0, 3, 0});
       }, {"Mid", "Leaf"}},
      {"a world-space setter of a child", [&] { leaf->transform().SetPosition({5, 5, 5}); }, {"Leaf"}},
      {"a change of parent", [&] { leaf->SetParent(other); }, {"Leaf"}},
      {"a new object under another", [&] { world.CreateObject("New", other); }, {"New"}},
      {"the static flag", [&] { other->SetStatic(true); }, {"Other", "Leaf", "New"}},
      {"the static flag as it is", [&] { other->SetStatic(true); }, {}},
  };
  // New objects are listed as moved, so the four made above are cleared out before the first step.
  Moved(world);
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(Moved(world), c.listed);
  }
}

// Moves its object in its update and destroys it, so its memory goes at the end of the frame.
class MoveAndGo : public engine::Component {
 public:
  void OnUpdate() override {
    // The move comes before the destruction, so the object is on the moved list when its memory
    // goes.
    transform().SetPosition({1, 2, 3});
    gameObject().world().Destroy(&gameObject());
  }
};

TEST(TransformMoves, AnObjectWhoseMemoryWentIsNoLongerListed) {
  World world;
  world.CreateObject("Mayfly")->AddComponent<MoveAndGo>();
  world.CreateObject("Stays");
  // One step covers both the update that asks for the destruction and the end of the frame that
  // carries it out.
  world.Step(0.02f);
  ASSERT_EQ(world.Find("Mayfly"), nullptr);
  world.Find("Stays")->transform().SetPosition({0, 1, 0});
  // Moved() reads a name through each listed pointer, so an entry left over for Mayfly would mean
  // reading freed memory, not just an extra name.
  EXPECT_EQ(Moved(world), std::vector<std::string>{"Stays"});
}

}  // namespace
