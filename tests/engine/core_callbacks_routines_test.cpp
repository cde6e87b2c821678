// Callback lists under mutation and with destroyed owners; timed routines and their life.
#include <gtest/gtest.h>

#include "core_test_components.h"
#include "engine/core/Log.h"
#include "support/temp_content.h"

using core_test::Journal;
using core_test::Recorder;
using engine::GameObject;
using engine::World;
using Strings = std::vector<std::string>;

namespace {

TEST(CallbackList, HandlersMayAddAndRemoveHandlersWhileInvoked) {
  engine::CallbackList<int> list;
  Strings seen;
  // Declared ahead of the first handler because that handler captures it by reference; the real
  // token is stored before Invoke reads it.
  engine::CallbackToken second = 0;
  engine::CallbackToken first = list.Add([&](int v) {
    seen.push_back("first " + std::to_string(v));
    list.Remove(first);  // itself
    list.Remove(second);  // one that has not run yet in this invoke
    // A handler added during an invoke waits for the next one, so "added 1" never appears. The
    // second Invoke runs it after "third", in the order of adding.
    list.Add([&](int w) { seen.push_back("added " + std::to_string(w)); });
  });
  second = list.Add([&](int) { seen.push_back("second"); });
  list.Add([&](int v) { seen.push_back("third " + std::to_string(v)); });
  list.Invoke(1);
  list.Invoke(2);
  EXPECT_EQ(seen, (Strings{"first 1", "third 1", "third 2", "added 2"}));
}

TEST(CallbackList, HandlersOfADestroyedOwnerAreDropped) {
  World world;
  GameObject* owner = world.CreateObject("Owner");
  engine::CallbackList<> list;
  int calls = 0;
  // Passing the owner ties the handler's life to that object, so no token has to be kept to remove
  // it.
  list.Add([&] { ++calls; }, owner);
  list.Invoke();
  world.Destroy(owner);
  list.Invoke();  // still alive until the end of the frame
  world.Step(0.02f);
  list.Invoke();
  // Two calls came before the end of the frame. The third Invoke finds the owner gone, skips the
  // handler, and the list ends up empty.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(list.size(), 0u);
}

TEST(CallbackList, AuthoredBindingsRunFirstWithTheirArgumentOrTheEventValue) {
  testing_support::TempContent content;
  content.Write("scenes/B.json", R"({ "objects": [
    { "name": "Target", "components": [ {"@type": "Recorder", "label": "t"} ] } ] })");
  World world;
  ASSERT_TRUE(world.LoadSceneNow("B"));
  Journal().clear();
  engine::CallbackList<std::string> list;
  // Added before the bindings yet expected last, since authored bindings run ahead of handlers
  // added in code.
  list.Add([](const std::string& s) { Journal().push_back("code " + s); });
  // The fixed argument wins over the event value, so this logs "hello" although the list is
  // invoked with "event".
  engine::AuthoredBinding fixed{engine::Ref<GameObject>(world.Find("Target")), "Recorder", "Say",
                                engine::MethodArgument::String("hello")};
  engine::AuthoredBinding passed{engine::Ref<GameObject>(world.Find("Target")), "", "Say", {}};
  // A method that cannot be found costs a warning and nothing more; the code handler after it
  // still runs.
  engine::AuthoredBinding missing{engine::Ref<GameObject>(world.Find("Target")), "", "NoSuchMethod", {}};
  list.AddBinding(fixed);
  list.AddBinding(passed);
  list.AddBinding(missing);
  engine::LogCapture log;
  list.Invoke("event");
  EXPECT_EQ(Journal(), (Strings{"t:say hello", "t:say event", "code event"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NoSuchMethod"));
}

// Its routines write to a log as they go, so the entries present after a given number of frames
// show when each one resumed.
struct RoutineHost : engine::Component {
  Strings log;
  engine::Routine Ticks(float seconds) {
    log.push_back("start");
    co_await engine::WaitForSeconds(seconds);
    log.push_back("after wait");
    co_await engine::NextFrame();
    log.push_back("next frame");
  }
  engine::Routine Inner() {
    log.push_back("inner");
    co_await engine::NextFrame();
    log.push_back("inner done");
  }
  engine::Routine Outer() {
    co_await Inner();
    log.push_back("outer done");
  }
  engine::Routine Forever() {
    for (;;) {
      log.push_back("tick");
      co_await engine::NextFrame();
    }
  }
  // Throws after the first wait, so the exception arises while the world is running frames and not
  // inside StartRoutine.
  engine::Routine Throws() {
    co_await engine::NextFrame();
    throw std::runtime_error("boom");
  }
};

TEST(Routines, WaitsCountScaledTimeAndResumeInLaterFrames) {
  World world;
  auto* h = world.CreateObject("H")->AddComponent<RoutineHost>();
  world.time().time_scale = 0.5f;
  h->StartRoutine(h->Ticks(0.1f));
  // The body runs at once up to its first co_await, before any frame has passed.
  EXPECT_EQ(h->log, (Strings{"start"}));
  // At half scale a 0.02 s frame counts as 0.01 s, so the 0.1 s wait needs ten frames and is still
  // pending after nine.
  world.RunFrames(9, 0.02f);  // 0.09 s scaled
  EXPECT_EQ(h->log.size(), 1u);
  world.RunFrames(1, 0.02f);  // 0.1 s scaled
  EXPECT_EQ(h->log, (Strings{"start", "after wait"}));
  // NextFrame holds the routine back even though the wait ended during the previous frame, so this
  // step is needed for the last entry.
  world.Step(0.02f);
  EXPECT_EQ(h->log, (Strings{"start", "after wait", "next frame"}));
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST(Routines, NestedRoutineRunsWithinItsParent) {
  World world;
  auto* h = world.CreateObject("H")->AddComponent<RoutineHost>();
  h->StartRoutine(h->Outer());
  world.RunFrames(3, 0.02f);
  EXPECT_EQ(h->log, (Strings{"inner", "inner done", "outer done"}));
}

TEST(Routines, EndWithDeactivationAndRemovalButNotWithDisabling) {
  World world;
  GameObject* o = world.CreateObject("H");
  auto* h = o->AddComponent<RoutineHost>();
  h->StartRoutine(h->Forever());
  h->SetEnabled(false);
  world.RunFrames(2, 0.02f);
  // One tick came from starting the routine and one from each of the two frames.
  EXPECT_EQ(h->log.size(), 3u);  // disabling alone does not stop it
  o->SetActive(false);
  world.RunFrames(2, 0.02f);
  EXPECT_EQ(h->log.size(), 3u);
  o->SetActive(true);
  // Deactivation ended the routine for good; making the object active again does not bring it
  // back.
  EXPECT_EQ(world.routineCount(), 0u);
  engine::LogCapture log;
  o->SetActive(false);
  // The zero id stands for a routine that was not started.
  EXPECT_EQ(h->StartRoutine(h->Forever()), 0u);  // refused while inactive
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "inactive"));
  o->SetActive(true);
  h->StartRoutine(h->Forever());
  world.Destroy(o);
  world.RunFrames(3, 0.02f);
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST(Routines, AnExceptionEndsOnlyThatRoutine) {
  World world;
  auto* h = world.CreateObject("H")->AddComponent<RoutineHost>();
  engine::LogCapture log;
  h->StartRoutine(h->Throws());
  h->StartRoutine(h->Forever());
  world.RunFrames(3, 0.02f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
  // The failed routine is gone, and the one started after it is still counted.
  EXPECT_EQ(world.routineCount(), 1u);
}

TEST(Routines, StopRoutineFromInsideItself) {
  World world;
  struct SelfStopper : engine::Component {
    int runs = 0;
    engine::Routine Run() {
      for (;;) {
        ++runs;
        // The routine stops itself while it is running: the current pass goes on to the co_await
        // and is never resumed. Without the stop, the start and five frames would make six runs
        // instead of two.
        if (runs == 2) StopAllRoutines();
        co_await engine::NextFrame();
      }
    }
  };
  auto* s = world.CreateObject("S")->AddComponent<SelfStopper>();
  s->StartRoutine(s->Run());
  world.RunFrames(5, 0.02f);
  EXPECT_EQ(s->runs, 2);
  EXPECT_EQ(world.routineCount(), 0u);
}

}  // namespace
