// Finding a component by kind, in the world and on one object: answers are remembered, and every
// way a component can come or go afterwards is seen by the next search.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core_test_components.h"
#include "support/temp_content.h"

using core_test::Recorder;
using engine::GameObject;
using engine::World;

namespace {

struct Case {
  const char* name;
  // Leaves the world without a findable Recorder, so a search misses first.
  std::function<void(World&)> before;
  // Makes one findable.
  std::function<void(World&)> change;
};

TEST(WorldFind, AMissIsForgottenWhenAComponentBecomesFindable) {
  testing_support::TempContent content;
  content.Write("templates/WithRecorder.json", R"({ "name": "R", "components": [ {"@type": "Recorder"} ] })");
  const Case cases[] = {
      {"added to an active object", [](World& w) { w.CreateObject("A"); },
       [](World& w) { w.Find("A")->AddComponent<Recorder>(); }},
      {"its object activated",
       [](World& w) {
         GameObject* a = w.CreateObject("A");
         a->SetActive(false);
         a->AddComponent<Recorder>();
       },
       [](World& w) {
         for (const auto& o : w.objects())
           if (o->name() == "A") o->SetActive(true);
       }},
      {"its object moved under an active parent",
       [](World& w) {
         GameObject* off = w.CreateObject("Off");
         off->SetActive(false);
         w.CreateObject("B", off)->AddComponent<Recorder>();
         w.CreateObject("On");
       },
       [](World& w) {
         for (const auto& o : w.objects())
           if (o->name() == "B") o->SetParent(w.Find("On"));
       }},
      {"made from a template", [](World&) {}, [](World& w) { w.Instantiate("WithRecorder", glm::vec3(0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    c.before(world);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);  // from the remembered miss
    c.change(world);
    EXPECT_NE(world.FindObjectOfType<Recorder>(), nullptr);
  }
}

TEST(WorldFind, TheInactiveSearchKeepsItsOwnMisses) {
  World world;
  GameObject* a = world.CreateObject("A");
  a->SetActive(false);
  EXPECT_EQ(world.FindObjectOfType<Recorder>(true), nullptr);
  a->AddComponent<Recorder>();
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(world.FindObjectOfType<Recorder>(true), nullptr);
  // A found component that goes is not remembered as found.
  world.DestroyImmediate(a);
  EXPECT_EQ(world.FindObjectOfType<Recorder>(true), nullptr);
}

// A second interface beside Component, reached by a cross-cast.
struct Tagged {
  virtual ~Tagged() = default;
};
struct TaggedRecorder : Recorder, Tagged {};

TEST(ObjectFind, GetComponentFollowsAddsAndRemovals) {
  World world;
  GameObject* a = world.CreateObject("A");
  EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(a->GetComponent<Tagged>(), nullptr);
  Recorder* first = a->AddComponent<Recorder>();
  EXPECT_EQ(a->GetComponent<Recorder>(), first);
  EXPECT_EQ(a->GetComponent<Tagged>(), nullptr);
  TaggedRecorder* second = a->AddComponent<TaggedRecorder>();
  EXPECT_EQ(a->GetComponent<Recorder>(), first) << "the first of the kind";
  EXPECT_EQ(a->GetComponent<Tagged>(), static_cast<Tagged*>(second));
  EXPECT_EQ(static_cast<const GameObject*>(a)->GetComponent<const TaggedRecorder>(), second);
  world.Destroy(first);
  world.Step(0.02f);
  EXPECT_EQ(a->GetComponent<Recorder>(), second);
  world.Destroy(second);
  world.Step(0.02f);
  EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(a->GetComponent<Tagged>(), nullptr);
}

}  // namespace
