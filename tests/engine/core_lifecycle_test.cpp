// The object lifecycle contract: the order of creation, enable, scene-loaded, first-frame, update,
// late and removal steps, also for objects made and destroyed while another object's step runs.
#include <gtest/gtest.h>

#include "core_test_components.h"
#include "support/temp_content.h"

using core_test::Journal;
using core_test::JournalWithout;
using core_test::Recorder;
using engine::GameObject;
using engine::World;
using Strings = std::vector<std::string>;

namespace {

// The journal is one static vector shared by all tests in the process, so it is emptied before
// each test. Otherwise the exact comparisons below would see entries left by an earlier test.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  testing_support::TempContent content;
};

TEST_F(LifecycleTest, SceneLoadRunsCreationThenSceneLoadedThenFirstFramesBeforeAnyUpdate) {
  content.Write("scenes/S.json", R"({ "objects": [
    { "name": "A", "components": [ {"@type": "Recorder", "label": "a1"}, {"@type": "Recorder", "label": "a2", "enabled": false} ] },
    { "name": "B", "active": false, "components": [ {"@type": "Recorder", "label": "b"} ] },
    { "name": "C", "components": [ {"@type": "Recorder", "label": "c"} ],
      "children": [ { "name": "D", "components": [ {"@type": "Recorder", "label": "d"} ] } ] } ] })");
  World world;
  ASSERT_TRUE(world.LoadSceneNow("S"));
  // a2 is disabled on an active object, so it gets create and loaded but no enable. B is inactive,
  // so b gets nothing at all. Creation with enabling runs through the whole scene, child D
  // included, before the first loaded entry.
  EXPECT_EQ(Journal(), (Strings{"a1:create", "a1:enable", "a2:create", "c:create", "c:enable", "d:create", "d:enable",
                                "a1:loaded", "a2:loaded", "c:loaded", "d:loaded"}));
  Journal().clear();
  world.Step(0.02f);
  // The steps run in phases over all components: the first frames, then the updates, then the late
  // updates. a2 stays silent because it is still disabled.
  EXPECT_EQ(Journal(), (Strings{"a1:first", "c:first", "d:first", "a1:update", "c:update", "d:update", "a1:late",
                                "c:late", "d:late"}));

  // The inactive object is created when first activated; its first frame waits for the next frame.
  Journal().clear();
  // GetComponents lists components in the order they were added, so index 1 is a2. It was created
  // during the load, so enabling it now writes only an enable entry.
  world.Find("A")->GetComponents<Recorder>()[1]->SetEnabled(true);
  GameObject* b = nullptr;
  // B is still inactive, so it is picked by name from the world's full object list.
  for (auto& o : world.objects())
    if (o->name() == "B") b = o.get();
  ASSERT_NE(b, nullptr);
  b->SetActive(true);
  EXPECT_EQ(Journal(), (Strings{"a2:enable", "b:create", "b:enable"}));
  Journal().clear();
  world.Step(0.02f);
  // Both newcomers have their first frame and their first update in this one frame. The updates
  // follow the order of the objects in the scene, not the order of activation, so b comes before c
  // and d.
  EXPECT_EQ(JournalWithout({":late"}), (Strings{"a2:first", "b:first", "a1:update", "a2:update", "b:update",
                                                 "c:update", "d:update"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringAnUpdateStartsNextFrame) {
  content.Write("templates/Child.json", R"({ "name": "Spawned", "components": [ {"@type": "Recorder", "label": "new"} ] })");
  World world;
  GameObject* host = world.CreateObject("Host");
  auto* r = host->AddComponent<Recorder>();
  r->label = "host";
  world.Step(0.02f);
  Journal().clear();
  // Recorder drops this callback before running it, so only the next step spawns a child and the
  // step after that does not make a second one.
  r->on_update = [&](Recorder&) {
    GameObject* made = world.Instantiate("Child", {1, 2, 3});
    // Creation and enable happened inside Instantiate.
    Journal().push_back(made ? "instantiated" : "failed");
  };
  world.Step(0.02f);
  // The new object takes no part in the rest of this frame: it has no first, update or late entry,
  // although host:late still follows.
  EXPECT_EQ(Journal(), (Strings{"host:update", "new:create", "new:enable", "instantiated", "host:late"}));
  Journal().clear();
  world.Step(0.02f);
  // The postponed first frame comes before host:update, because first frames precede the updates
  // of all objects.
  EXPECT_EQ(Journal(), (Strings{"new:first", "host:update", "new:update", "host:late", "new:late"}));
  EXPECT_EQ(world.Find("Spawned")->transform().position(), glm::vec3(1, 2, 3));
}

TEST_F(LifecycleTest, ExecutionOrderThenCreationOrder) {
  World world;
  auto add = [&](const char* label, int order) {
    auto* r = world.CreateObject(label)->AddComponent<Recorder>();
    r->label = label;
    // The order is set after the component is attached, so the world has to respect a value that
    // changes between AddComponent and the first frame.
    r->order = order;
  };
  // Lower orders run first, so -100 leads and 10 comes last. The two components with order 0 keep
  // the order in which they were made.
  add("late_made_normal", 0);
  add("controller", -100);
  add("second_normal", 0);
  add("after", 10);
  // This frame uses up the first-frame entries, so the journal compared below holds only updates
  // once the late entries are filtered out.
  world.Step(0.02f);
  Journal().clear();
  world.Step(0.02f);
  EXPECT_EQ(JournalWithout({":late"}),
            (Strings{"controller:update", "late_made_normal:update", "second_normal:update", "after:update"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameThenHandlesReadEmpty) {
  World world;
  GameObject* parent = world.CreateObject("Parent");
  GameObject* child = world.CreateObject("Child", parent);
  auto* pr = parent->AddComponent<Recorder>();
  pr->label = "p";
  child->AddComponent<Recorder>()->label = "c";
  engine::Ref<GameObject> parent_ref(parent), child_ref(child);
  engine::Ref<Recorder> comp_ref(pr);
  world.Step(0.02f);
  Journal().clear();

  pr->on_update = [&](Recorder& self) {
    // Only the parent is destroyed here. The child goes because it is below the parent, which is
    // why c is expected to update, disable and remove as well.
    world.Destroy(&self.gameObject());
    // Still alive, active and findable for the rest of the frame.
    Journal().push_back(world.Find("Child") && child_ref && self.gameObject().activeInHierarchy() ? "alive" : "gone");
  };
  world.Step(0.02f);
  // At the end of the frame the whole subtree is disabled before any of it is removed, parent
  // before child in both passes.
  EXPECT_EQ(Journal(), (Strings{"p:update", "alive", "c:update", "p:late", "c:late", "p:disable", "c:disable",
                                "p:remove", "c:remove"}));
  EXPECT_FALSE(parent_ref);
  EXPECT_FALSE(child_ref);
  EXPECT_FALSE(comp_ref);
  EXPECT_EQ(world.Find("Parent"), nullptr);
  EXPECT_TRUE(world.FindObjectsOfType<Recorder>().empty());
}

TEST_F(LifecycleTest, DelayedDestroyCountsScaledTime) {
  World world;
  GameObject* o = world.CreateObject("Timed");
  engine::Ref<GameObject> ref(o);
  world.time().time_scale = 0.5f;
  // The delay counts scaled seconds. At scale 0.5 each 0.02 frame adds 0.01, so 99 frames give
  // 0.99 and the object stays, while the next 102 bring the total to 2.01. Counted in real time,
  // the first 99 frames would already have passed the limit.
  world.Destroy(o, 1.0f);
  world.RunFrames(99, 0.02f);  // 0.99 s real, 0.495 s scaled
  EXPECT_TRUE(ref);
  world.RunFrames(102, 0.02f);  // past 1 s scaled
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyImmediateAndComponentDestroy) {
  World world;
  GameObject* o = world.CreateObject("O");
  auto* a = o->AddComponent<Recorder>();
  a->label = "a";
  auto* b = o->AddComponent<Recorder>();
  b->label = "b";
  engine::Ref<Recorder> ra(a), rb(b);
  // Destroying a component is deferred like destroying an object: the ref still holds after the
  // call and reads empty only after the next step. The object and its other component stay.
  world.Destroy(a);
  EXPECT_TRUE(ra);
  world.Step(0.02f);
  EXPECT_FALSE(ra);
  EXPECT_TRUE(rb);
  EXPECT_EQ(o->GetComponents<Recorder>().size(), 1u);
  Journal().clear();
  engine::Ref<GameObject> ro(o);
  world.DestroyImmediate(o);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rb);
  // DestroyImmediate disables and removes before it returns, so no step is needed. Component a
  // left in the earlier frame and its entries were cleared with the journal.
  EXPECT_EQ(Journal(), (Strings{"b:disable", "b:remove"}));
  world.Step(0.02f);  // nothing left to touch
}

TEST_F(LifecycleTest, SceneChangeKeepsOnlyKeptObjectsAndTheLastRequestWins) {
  content.Write("scenes/One.json", R"({ "objects": [ { "name": "InOne", "components": [ {"@type": "Recorder", "label": "one"} ] } ] })");
  content.Write("scenes/Two.json", R"({ "objects": [ { "name": "InTwo", "components": [ {"@type": "Recorder", "label": "two"} ] } ] })");
  content.Write("scenes/Three.json", R"({ "objects": [ { "name": "InThree" } ] })");
  World world;
  ASSERT_TRUE(world.LoadSceneNow("One"));
  GameObject* keeper = world.CreateObject("Keeper");
  keeper->AddComponent<Recorder>()->label = "keep";
  // Without this call the keeper would go with scene One, because the objects of the old scene are
  // removed on a change.
  world.KeepAcrossLoads(keeper);
  world.Step(0.02f);
  Journal().clear();
  world.LoadScene("Three");
  world.LoadScene("Two");
  EXPECT_EQ(world.activeSceneName(), "One");  // not before the end of the frame
  world.Step(0.02f);
  EXPECT_EQ(world.activeSceneName(), "Two");
  // The old scene is fully removed before the new one is created. The keeper is neither disabled
  // nor created again, but it does hear of the new scene, ahead of two because it is older.
  // Nothing comes from Three.
  EXPECT_EQ(JournalWithout({":update", ":late"}),
            (Strings{"one:disable", "one:remove", "two:create", "two:enable", "keep:loaded", "two:loaded"}));
  EXPECT_NE(world.Find("Keeper"), nullptr);
  EXPECT_EQ(world.Find("InOne"), nullptr);
  EXPECT_FALSE(world.LoadSceneNow("Missing"));
}

TEST_F(LifecycleTest, AsyncLoadHoldsActivationUntilAllowed) {
  content.Write("scenes/Next.json", R"({ "objects": [ { "name": "Arrived" } ] })");
  World world;
  auto op = world.LoadSceneAsync("Next");
  // The flag is set before any frame runs, so the load has no chance to activate. Progress then
  // stops at 0.9 until the flag is raised, after which one step completes it.
  op->allow_scene_activation = false;
  world.RunFrames(5, 0.02f);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(world.Find("Arrived"), nullptr);
  op->allow_scene_activation = true;
  world.Step(0.02f);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_NE(world.Find("Arrived"), nullptr);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndTheWorldTeardownRemovesEverything) {
  // The world is on the heap so that the test can end its life at a chosen point and read the
  // journal afterwards.
  World* world = new World();
  GameObject* p = world->CreateObject("P");
  GameObject* c = world->CreateObject("C", p);
  p->AddComponent<Recorder>()->label = "p";
  c->AddComponent<Recorder>()->label = "c";
  Journal().clear();
  // Only P's own flag changes. C keeps activeSelf true but is no longer active in the hierarchy,
  // so its component is disabled too.
  p->SetActive(false);
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(c->activeSelf());
  EXPECT_EQ(Journal(), (Strings{"p:disable", "c:disable"}));
  Journal().clear();
  delete world;
  // Both components were disabled above, so the teardown writes no second disable entry.
  EXPECT_EQ(Journal(), (Strings{"p:remove", "c:remove"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
  World world;
  struct Fixed : engine::Component {
    int steps = 0;
    void OnFixedUpdate() override { ++steps; }
  };
  auto* f = world.CreateObject("F")->AddComponent<Fixed>();
  world.RunFrames(50, 0.02f);  // first-frame steps run before the fixed steps of a frame
  // At scale 1 each 0.02 frame yields one fixed step, the very first frame included.
  EXPECT_EQ(f->steps, 50);
  world.time().time_scale = 0;
  world.RunFrames(10, 0.02f);
  EXPECT_EQ(f->steps, 50);
  world.time().time_scale = 2;
  world.RunFrames(10, 0.02f);
  // Scale 0 added no steps. At scale 2 each frame covers 0.04 scaled seconds, which is two steps,
  // so ten frames add 20 to the 50.
  EXPECT_EQ(f->steps, 70);
}

}  // namespace
