// Cached world placement: every way a placement can change (a local setter, a world setter, a
// change of parent, a change anywhere up the chain) shows in the next read.
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using engine::GameObject;
using engine::Transform;
using engine::World;

namespace {

// The placement worked out from scratch, up the whole chain.
glm::mat4 Reference(const GameObject& o) {
  const Transform& t = o.transform();
  glm::mat4 local = glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                    glm::scale(glm::mat4(1), t.localScale());
  return o.parent() ? Reference(*o.parent()) * local : local;
}

void ExpectMatches(const GameObject& o) {
  const glm::mat4 want = Reference(o);
  const glm::mat4 got = o.transform().localToWorldMatrix();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], want[c][r], 1e-4f) << o.name() << " [" << c << "][" << r << "]";
  const glm::vec3 p = o.transform().position();
  EXPECT_NEAR(glm::length(p - glm::vec3(want[3])), 0, 1e-4f) << o.name();
  const glm::vec3 back = o.transform().InverseTransformPoint(p);
  EXPECT_NEAR(glm::length(back), 0, 1e-3f) << o.name();
}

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
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    for (GameObject* o : {root, mid, leaf, other}) o->transform().position();  // warm every cache
    c.change();
    for (GameObject* o : {root, mid, leaf, other}) ExpectMatches(*o);
  }
}

}  // namespace
