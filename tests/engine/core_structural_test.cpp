// Structural changes made from inside the engine's own walks: scene loads asked for by creation,
// scene-loaded and handler steps; objects and components made, moved or destroyed by removal
// steps; the destroyed mark across a change of parent; which scene request wins.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "core_test_components.h"
#include "engine/app/Runner.h"
#include "engine/core/Log.h"
#include "support/temp_content.h"

using core_test::Journal;
using core_test::JournalWithout;
using core_test::Recorder;
using engine::GameObject;
using engine::Ref;
using engine::World;
using Strings = std::vector<std::string>;

namespace {

// A scene component that asks for a scene load from its creation or its scene-loaded step.
class SceneStep : public engine::Component {
 public:
  std::string label = "s";
  // An empty name means that no load is asked for, so a component in a scene file sets only the
  // field it needs.
  std::string load_on_create;
  std::string load_on_loaded;

  void OnCreate() override {
    // The entry is written before the load is requested, so the journal shows this step ahead of
    // anything the load causes.
    Journal().push_back(label + ":create");
    if (!load_on_create.empty()) World::Current().LoadSceneNow(load_on_create);
  }
  void OnSceneLoaded(const std::string& scene) override {
    // Both the scene named in the call and the scene active at that moment are recorded. A late
    // notice for a scene that has already been replaced would show as two different names.
    Journal().push_back(label + ":loaded " + scene + " in " + World::Current().activeSceneName());
    if (!load_on_loaded.empty()) World::Current().LoadSceneNow(load_on_loaded);
  }
  void OnRemove() override { Journal().push_back(label + ":remove"); }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    // Describing the fields lets the scene JSON in the tests set them by these names.
    t.Field("label", &SceneStep::label);
    t.Field("load_on_create", &SceneStep::load_on_create);
    t.Field("load_on_loaded", &SceneStep::load_on_loaded);
  }
};
// The string is the name that scene files give in "@type"; it differs from the class name.
ENGINE_REGISTER_TYPE(SceneStep, "StructuralSceneStep");

// Keeps a static registry of live instances, filled in its creation and emptied in its removal,
// as the game's registries are; its removal runs what the test gives it.
struct Registered : engine::Component {
  // Labelled before it is attached, since its creation step may run inside AddComponent.
  static std::string& NextLabel() {
    // The pending label is static because AddComponent constructs the component itself and the
    // tests pass it no argument.
    static std::string next = "reg";
    return next;
  }
  // Taking the label also puts "reg" back, so a component added without AddRegistered never
  // inherits the label of an earlier one.
  Registered() : label(std::exchange(NextLabel(), "reg")) {}
  std::string label;
  std::function<void(Registered&)> on_remove;
  // The list holds raw pointers and owns nothing. An instance enters in OnCreate and leaves in
  // OnRemove, so one that had its creation step but not its removal would stay here as a dangling
  // pointer.
  static std::vector<Registered*>& Live() {
    static std::vector<Registered*> live;
    return live;
  }
  void OnCreate() override {
    Journal().push_back(label + ":create");
    Live().push_back(this);
  }
  void OnRemove() override {
    Journal().push_back(label + ":remove");
    // The instance leaves the list before on_remove runs, so whatever that callback does, the
    // registry no longer shows the dying component.
    std::erase(Live(), this);
    if (on_remove) {
      // Moving the function into a local keeps it alive for the whole call, even if the component
      // that held it is deleted by what the callback does.
      auto f = std::move(on_remove);
      f(*this);
    }
  }
};

Registered* AddRegistered(GameObject& object, const char* label) {
  // The label must be set first, because the constructor reads it inside AddComponent and OnCreate
  // may write it to the journal before that call returns.
  Registered::NextLabel() = label;
  return object.AddComponent<Registered>();
}

class StructuralTest : public ::testing::Test {
 protected:
  // The tests that loop over removal kinds also call this by hand, so each case starts with an
  // empty journal and registry.
  void SetUp() override {
    Journal().clear();
    Registered::Live().clear();
  }
  testing_support::TempContent content;
};

// ---------------------------------------------------------------- scene loads inside walks

TEST_F(StructuralTest, ALoaderSceneThatMovesOnInItsCreationStepFinishesLoadingFirst) {
  // The first component asks for Next while Loader is still being created. The second one is there
  // to show that the rest of the scene is still built.
  content.Write("scenes/Loader.json", R"({ "objects": [
    { "name": "Go", "components": [ {"@type": "StructuralSceneStep", "label": "go", "load_on_create": "Next"} ] },
    { "name": "After", "components": [ {"@type": "StructuralSceneStep", "label": "after"} ] } ] })");
  content.Write("scenes/Next.json", R"({ "objects": [
    { "name": "Here", "components": [ {"@type": "StructuralSceneStep", "label": "next"} ] } ] })");
  World world;
  Strings loaded;
  world.onSceneLoaded.Add([&](const std::string& s) { loaded.push_back(s + " in " + world.activeSceneName()); });
  ASSERT_TRUE(world.LoadSceneNow("Loader"));
  EXPECT_EQ(world.activeSceneName(), "Next");
  // The inner request waits until Loader has been created and announced in full. Only then is
  // Loader removed and Next built, all before the outer LoadSceneNow returns.
  EXPECT_EQ(Journal(), (Strings{"go:create", "after:create", "go:loaded Loader in Loader", "after:loaded Loader in Loader",
                                "go:remove", "after:remove", "next:create", "next:loaded Next in Next"}));
  // The world's event follows the same rule as the component step: one call for each scene, made
  // while that scene is the active one.
  EXPECT_EQ(loaded, (Strings{"Loader in Loader", "Next in Next"}));
  EXPECT_NE(world.Find("Here"), nullptr);
  EXPECT_EQ(world.Find("After"), nullptr);
  world.Step(0.02f);
}

TEST_F(StructuralTest, ASceneLoadedStepThatLoadsAnotherSceneRaisesNoStaleSceneLoaded) {
  // Here the request comes one stage later, from the scene-loaded step of A, while B has not yet
  // been told about First.
  content.Write("scenes/First.json", R"({ "objects": [
    { "name": "A", "components": [ {"@type": "StructuralSceneStep", "label": "a", "load_on_loaded": "Second"} ] },
    { "name": "B", "components": [ {"@type": "StructuralSceneStep", "label": "b"} ] } ] })");
  content.Write("scenes/Second.json", R"({ "objects": [
    { "name": "C", "components": [ {"@type": "StructuralSceneStep", "label": "c"} ] } ] })");
  World world;
  Strings loaded;
  world.onSceneLoaded.Add([&](const std::string& s) { loaded.push_back(s + " in " + world.activeSceneName()); });
  ASSERT_TRUE(world.LoadSceneNow("First"));
  EXPECT_EQ(world.activeSceneName(), "Second");
  EXPECT_EQ(loaded, (Strings{"First in First", "Second in Second"}));
  // B hears of First while First is still active, and the change to Second follows. If the load
  // ran inside A's step, B would be removed before its notice or be told of a scene that had gone.
  EXPECT_EQ(Journal(), (Strings{"a:create", "b:create", "a:loaded First in First", "b:loaded First in First", "a:remove",
                                "b:remove", "c:create", "c:loaded Second in Second"}));
}

// A component owning a callback list whose first handler loads another scene at once.
struct ListOwner : engine::Component {
  // The list is a member, so deleting the component deletes the list too. That makes a scene
  // change during Invoke a matter of lifetime and not only of order.
  engine::CallbackList<int> onEvent;
};

TEST_F(StructuralTest, AHandlerLoadingASceneOutsideAFrameWaitsForTheInvokeToFinish) {
  content.Write("scenes/First.json", R"({ "objects": [ { "name": "Owner" } ] })");
  content.Write("scenes/Second.json", R"({ "objects": [ { "name": "Arrived" } ] })");
  World world;
  ASSERT_TRUE(world.LoadSceneNow("First"));
  auto* owner = world.Find("Owner")->AddComponent<ListOwner>();
  Ref<ListOwner> owner_ref(owner);
  Strings seen;
  owner->onEvent.Add([&](int v) {
    seen.push_back("load " + std::to_string(v));
    // The call reports success although the change is still pending, and the next line records
    // that First is still the active scene.
    EXPECT_TRUE(world.LoadSceneNow("Second"));
    seen.push_back(world.activeSceneName());
  });
  // This handler is tied to the owner, which the pending change will remove. It still has to run,
  // since the owner must outlive the invoke.
  owner->onEvent.Add([&](int v) { seen.push_back("second handler " + std::to_string(v)); }, owner);
  owner->onEvent.Invoke(7);
  EXPECT_EQ(seen, (Strings{"load 7", "First", "second handler 7"}));
  // The change has happened by the time Invoke returns, without a frame being stepped, and the
  // owner went with the old scene.
  EXPECT_EQ(world.activeSceneName(), "Second");
  EXPECT_FALSE(owner_ref);
  EXPECT_NE(world.Find("Arrived"), nullptr);
  world.Step(0.02f);
}

// ---------------------------------------------------------------- removal steps that change the tree

enum class Removal { kEndOfFrame, kImmediate, kSceneChange, kWorldTeardown };

struct RemovalCase {
  const char* name;
  Removal how;
};

// Each removal test runs through all four ways an object can go, since the same rules have to hold
// on each path.
const RemovalCase kRemovals[] = {{"end of frame", Removal::kEndOfFrame},
                                 {"destroy immediate", Removal::kImmediate},
                                 {"scene change", Removal::kSceneChange},
                                 {"world teardown", Removal::kWorldTeardown}};

// The world is passed as a reference to its owning pointer because a teardown resets it. Callers
// must test the pointer before using the world again.
void RemoveBy(Removal how, std::unique_ptr<World>& world, GameObject* object) {
  switch (how) {
    case Removal::kEndOfFrame:
      world->Destroy(object);
      // Destroy only marks the object; the step brings the end of the frame at which it is
      // removed.
      world->Step(0.02f);
      break;
    case Removal::kImmediate:
      world->DestroyImmediate(object);
      break;
    case Removal::kSceneChange:
      // The caller has to write an "Empty" scene first. The object goes because it was not marked
      // to be kept across loads.
      ASSERT_TRUE(world->LoadSceneNow("Empty"));
      break;
    case Removal::kWorldTeardown:
      world.reset();
      break;
  }
}

TEST_F(StructuralTest, WhatARemovalStepMakesOrAddsUnderTheDyingObjectGoesWithIt) {
  content.Write("templates/Part.json", R"({ "name": "Part", "children": [ { "name": "Inner" } ] })");
  content.Write("scenes/Empty.json", R"({ "objects": [] })");
  for (const RemovalCase& c : kRemovals) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto world = std::make_unique<World>();
    GameObject* parent = world->CreateObject("Parent");
    auto* dying = AddRegistered(*parent, "parent");
    Ref<GameObject> made, instantiated;
    Ref<Registered> added, on_made;
    // The removal step adds to the dying object in three ways: a new child with its own component,
    // a second component on the object itself, and a template with a nested child.
    dying->on_remove = [&](Registered& self) {
      GameObject& owner = self.gameObject();
      GameObject* child = owner.world().CreateObject("Made", &owner);
      // Refs are used because the objects are gone by the time of the checks, when a raw pointer
      // could not be asked whether its target still exists.
      made.Reset(child);
      on_made.Reset(child->AddComponent<Registered>());
      added.Reset(owner.AddComponent<Registered>());
      instantiated.Reset(owner.world().Instantiate(engine::TemplateRef{"Part"}, &owner));
    };
    RemoveBy(c.how, world, parent);
    // The additions had no steps, so no registry kept them, and they went with their parent.
    EXPECT_TRUE(Registered::Live().empty());
    // The added components carry the default label, so a creation or removal step on them would
    // show here as "reg:create" or "reg:remove".
    EXPECT_EQ(Journal(), (Strings{"parent:create", "parent:remove"}));
    EXPECT_FALSE(made);
    EXPECT_FALSE(on_made);
    EXPECT_FALSE(added);
    EXPECT_FALSE(instantiated);
    // After a teardown there is no world left to question, and the refs above have already shown
    // that everything went.
    if (world) {
      EXPECT_EQ(world->Find("Made"), nullptr);
      EXPECT_EQ(world->Find("Inner"), nullptr);
      world->Step(0.02f);
      EXPECT_TRUE(world->objects().empty());
    }
  }
}

TEST_F(StructuralTest, AnObjectInItsRemovalCannotEscapeToALiveParent) {
  content.Write("scenes/Empty.json", R"({ "objects": [] })");
  for (const RemovalCase& c : kRemovals) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto world = std::make_unique<World>();
    GameObject* parent = world->CreateObject("Parent");  // first, so that a teardown removes it first
    GameObject* child = world->CreateObject("Child", parent);
    GameObject* live = world->CreateObject("Live");
    // Keeping this object lets it and its child survive the scene change case. Without it the
    // checks on the live side would have nothing to look at.
    world->KeepAcrossLoads(live);
    GameObject* bystander = world->CreateObject("Bystander", live);
    Ref<GameObject> child_ref(child), live_ref(live), bystander_ref(bystander);
    auto* escaping = AddRegistered(*child, "child");
    // The parent's own removal step tries to bring a live object into the dying tree.
    auto* holder = AddRegistered(*parent, "parent");
    // The two steps try opposite moves: this one pulls a live object into the dying tree, the
    // other pushes a dying object out of it. Both must be refused.
    holder->on_remove = [&](Registered& self) {
      // Going through the ref keeps the step from following a pointer to an object that has
      // already been deleted.
      if (GameObject* b = bystander_ref.get()) b->SetParent(&self.gameObject());
    };
    escaping->on_remove = [&](Registered& self) {
      if (GameObject* l = live_ref.get()) self.gameObject().SetParent(l);
    };
    engine::LogCapture log;
    RemoveBy(c.how, world, parent);
    // The refusal is logged as an error that names the object, in all four cases. The message
    // about the parent is checked only where the world survives.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Child\" is being removed and cannot change parent"));
    EXPECT_FALSE(child_ref);
    EXPECT_TRUE(Registered::Live().empty());
    if (world) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot move under \"Parent\""));
      ASSERT_TRUE(live_ref);
      // An exact comparison covers both directions: Child did not arrive, and Bystander did not
      // leave.
      EXPECT_EQ(live->children(), (std::vector<GameObject*>{bystander}));
      EXPECT_EQ(bystander->parent(), live);
      world->Step(0.02f);
      // The same check after a frame would show any leftover of the refused moves that the end of
      // the frame acted on.
      EXPECT_EQ(live->children(), (std::vector<GameObject*>{bystander}));
    }
  }
}

TEST_F(StructuralTest, RemovalStepsMayDestroyWhatIsAlreadyGoing) {
  World world;
  GameObject* parent = world.CreateObject("Parent");
  GameObject* child = world.CreateObject("Child", parent);
  auto* p = AddRegistered(*parent, "parent");
  AddRegistered(*child, "child");
  // The step runs while its own object is being removed and asks again for that object and for the
  // child that is due next, both at once and deferred.
  p->on_remove = [&](Registered& self) {
    world.DestroyImmediate(&self.gameObject());
    world.DestroyImmediate(child);
    world.Destroy(child);
  };
  world.DestroyImmediate(parent);
  // Each remove entry appears exactly once and the parent still comes first, so the repeated
  // requests neither run a step twice nor change the order.
  EXPECT_EQ(Journal(), (Strings{"parent:create", "child:create", "parent:remove", "child:remove"}));
  EXPECT_TRUE(Registered::Live().empty());
  world.Step(0.02f);
  EXPECT_TRUE(world.objects().empty());
}

// ---------------------------------------------------------------- the destroyed mark and a change of parent

TEST_F(StructuralTest, TakenOutFromUnderADestroyedParentAnObjectLivesOnAndCanBeDestroyedLater) {
  World world;
  GameObject* parent = world.CreateObject("Parent");
  GameObject* saved = world.CreateObject("Saved", parent);
  GameObject* doomed = world.CreateObject("Doomed", parent);
  GameObject* grandchild = world.CreateObject("Grandchild", saved);
  Ref<GameObject> parent_ref(parent), saved_ref(saved), doomed_ref(doomed), grandchild_ref(grandchild);
  // Nothing is deleted yet. Until the step below the objects can still be moved, and the mark on
  // the parent counts for everything under it.
  world.Destroy(parent);
  world.Destroy(doomed);  // destroyed itself as well: moving it does not save it
  // Saved was never destroyed itself; it reads as destroyed only through its parent. Leaving that
  // parent clears the state for it and for Grandchild below it.
  EXPECT_TRUE(saved->IsDestroyed());
  saved->SetParent(nullptr);
  doomed->SetParent(nullptr);
  EXPECT_FALSE(saved->IsDestroyed());
  EXPECT_FALSE(grandchild->IsDestroyed());
  // Doomed had its own Destroy call, so its mark does not depend on where it hangs in the tree.
  EXPECT_TRUE(doomed->IsDestroyed());
  // Made or placed under the dying parent, an object goes with it.
  GameObject* late = world.CreateObject("Late", parent);
  GameObject* moved = world.CreateObject("Moved");
  // The rule works the other way as well: an object that was not marked takes on the fate of the
  // parent it moves under.
  moved->SetParent(parent);
  Ref<GameObject> late_ref(late), moved_ref(moved);
  EXPECT_TRUE(late->IsDestroyed());
  EXPECT_TRUE(moved->IsDestroyed());
  world.Step(0.02f);
  EXPECT_FALSE(parent_ref);
  EXPECT_FALSE(doomed_ref);
  EXPECT_FALSE(late_ref);
  EXPECT_FALSE(moved_ref);
  ASSERT_TRUE(saved_ref);
  EXPECT_TRUE(grandchild_ref);
  // The rescue leaves nothing behind that would block a later Destroy, and Grandchild then goes
  // with its parent as usual.
  world.Destroy(saved);
  EXPECT_TRUE(saved->IsDestroyed());
  world.Step(0.02f);
  EXPECT_FALSE(saved_ref);
  EXPECT_FALSE(grandchild_ref);
}

// ---------------------------------------------------------------- which scene request wins

enum class Ask { kLoad, kAsync, kNowInFrame };

struct Request {
  // Several requests may share a frame; they are then made in the order of the list.
  int frame;  // asked for during the update of this frame (1-based)
  Ask kind;
  const char* scene;
};

struct RequestCase {
  const char* name;
  std::vector<Request> requests;
  Strings loaded;  // scenes that became active, in order, over twelve frames
};

TEST_F(StructuralTest, TheLastSceneRequestWinsWhateverItsKind) {
  // The scenes are empty because only the order of activation matters here, and that is read from
  // onSceneLoaded.
  for (const char* scene : {"A", "B", "C"})
    content.Write(std::string("scenes/") + scene + ".json", R"({ "objects": [] })");
  const RequestCase cases[] = {
      {"async then a plain load a frame later", {{1, Ask::kAsync, "A"}, {2, Ask::kLoad, "B"}}, {"B"}},
      {"a plain load then async in the same frame", {{1, Ask::kLoad, "B"}, {1, Ask::kAsync, "A"}}, {"A"}},
      {"async replaced by async", {{1, Ask::kAsync, "A"}, {1, Ask::kAsync, "C"}}, {"C"}},
      {"a plain load then load-now in a frame", {{1, Ask::kLoad, "B"}, {1, Ask::kNowInFrame, "C"}}, {"C"}},
      {"load-now in a frame then a plain load", {{1, Ask::kNowInFrame, "C"}, {1, Ask::kLoad, "B"}}, {"B"}},
      {"requests in different frames each load", {{1, Ask::kLoad, "A"}, {3, Ask::kAsync, "B"}}, {"A", "B"}},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Strings loaded;
    world.onSceneLoaded.Add([&](const std::string& s) { loaded.push_back(s); });
    // The callback is called on each update without a check for an empty function, so it must be
    // set before the first step.
    struct Asker : engine::Component {
      std::function<void()> each_update;
      void OnUpdate() override { each_update(); }
    };
    GameObject* host = world.CreateObject("Host");
    // The host must outlive the scene changes, or requests meant for later frames, such as the one
    // in frame 3, would never be made.
    world.KeepAcrossLoads(host);
    auto* asker = host->AddComponent<Asker>();
    int frame = 0;
    // The lambda captures the frame counter by reference, so the loop below decides which requests
    // are due simply by advancing it.
    asker->each_update = [&] {
      for (const Request& r : c.requests) {
        if (r.frame != frame) continue;
        if (r.kind == Ask::kLoad) world.LoadScene(r.scene);
        else if (r.kind == Ask::kAsync) world.LoadSceneAsync(r.scene);
        else EXPECT_TRUE(world.LoadSceneNow(r.scene));
      }
    };
    // The counter is still 0 in this step and requests are numbered from 1, so none is made.
    world.Step(0.02f);  // the asker's first frame
    for (frame = 1; frame <= 12; ++frame) world.Step(0.02f);
    // The whole list is compared, so a replaced request that activated some frames later would
    // fail the case too. In the last case A is already active when B is asked for in frame 3, so
    // both appear.
    EXPECT_EQ(loaded, c.loaded);
  }
}

TEST_F(StructuralTest, AReplacedAsyncLoadNeverActivates) {
  content.Write("scenes/A.json", R"({ "objects": [ { "name": "InA" } ] })");
  content.Write("scenes/B.json", R"({ "objects": [ { "name": "InB" } ] })");
  World world;
  auto held = world.LoadSceneAsync("A");
  // Holding the load keeps it pending over the three frames, so it is certain to be unfinished
  // when the plain load replaces it.
  held->allow_scene_activation = false;
  world.RunFrames(3, 0.02f);
  world.LoadScene("B");
  world.Step(0.02f);
  EXPECT_EQ(world.activeSceneName(), "B");
  // Raising the flag now must have no effect. The operation was replaced, so B stays active, and
  // isDone stays false instead of reporting a load that never took place.
  held->allow_scene_activation = true;
  world.RunFrames(5, 0.02f);
  EXPECT_EQ(world.activeSceneName(), "B");
  EXPECT_FALSE(held->isDone());
}

// ---------------------------------------------------------------- a scene file that does not parse

TEST_F(StructuralTest, ASceneThatCannotBeReadIsAFailureNowAndFromTheCommandLine) {
  content.Write("scenes/Good.json", R"({ "objects": [ { "name": "Here" } ] })");
  // The text breaks off in the middle of an object, so the file exists but is not valid JSON. This
  // differs from a missing file, which is covered further down.
  content.Write("scenes/Broken.json", R"({ "objects": [ { "name": )");
  engine::LogCapture log;
  World world;
  ASSERT_TRUE(world.LoadSceneNow("Good"));
  EXPECT_FALSE(world.LoadSceneNow("Broken"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Scene \"Broken\" could not be read"));
  // The failure shows before the old scene is touched, so Good stays active with its objects.
  EXPECT_EQ(world.activeSceneName(), "Good");
  // Inside a frame nothing is requested either: the current scene stays.
  auto* host = world.Find("Here")->AddComponent<Recorder>();
  world.Step(0.02f);
  // Starting from true means that the check below fails if the callback never runs, as well as if
  // the load reports success.
  bool asked = true;
  host->on_update = [&](Recorder&) { asked = world.LoadSceneNow("Broken"); };
  world.Step(0.02f);
  EXPECT_FALSE(asked);
  EXPECT_EQ(world.activeSceneName(), "Good");
  EXPECT_NE(world.Find("Here"), nullptr);

  engine::RunOptions options;
  options.headless = true;
  // One frame is enough, because a failed start scene must show in the exit code and not in
  // anything that happens later.
  options.frames = 1;
  for (const char* scene : {"Broken", "Missing"}) {
    SCOPED_TRACE(scene);
    options.scene = scene;
    // The message is read from the error stream, since that is where someone starting the program
    // from a command line would see it.
    testing::internal::CaptureStderr();
    const int code = engine::RunHeadless(options);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(code, 0);
    // The scene name must appear in quotes, so the output tells which scene failed. The captured
    // text is printed if the check does not hold.
    EXPECT_NE(err.find(std::string("\"") + scene + "\""), std::string::npos) << err;
  }
}

// ---------------------------------------------------------------- first frames follow enabling

TEST_F(StructuralTest, FirstFramesComeInTheOrderComponentsWereEnabled) {
  World world;
  GameObject* o = world.CreateObject("O");
  // Adding the components to an inactive object keeps both from being enabled, so the order of
  // adding and the order of enabling can be made to differ.
  o->SetActive(false);
  auto* early = o->AddComponent<Recorder>();
  early->label = "made first, enabled last";
  early->SetEnabled(false);
  o->AddComponent<Recorder>()->label = "made last, enabled first";
  // Activation enables only the second component, because the first was switched off itself. The
  // first follows on the next line, and thus comes last.
  o->SetActive(true);
  early->SetEnabled(true);
  Journal().clear();
  world.Step(0.02f);
  // First frames follow the order of enabling, where the updates of equal order follow creation.
  EXPECT_EQ(JournalWithout({":update", ":late"}),
            (Strings{"made last, enabled first:first", "made first, enabled last:first"}));
}

}  // namespace
