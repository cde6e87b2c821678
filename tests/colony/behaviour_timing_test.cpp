// Action timing under the colony's speed factor: the timed actions wait their seconds divided by
// it, the progress actions follow the game clock, which runs that much faster. Frames are 1/30 s,
// so each result may come up to one frame after its due time, never before.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "behaviour_test_support.h"
#include "colony/behaviour/ActionBuild.h"
#include "colony/behaviour/ActionGather.h"
#include "colony/behaviour/ActionStore.h"
#include "colony/behaviour/ActionTake.h"
#include "colony/buildings/Construction.h"

namespace Quarrow::Testing {
namespace {

class ActionTimingTest : public ActionTest {
 protected:
  // Seconds from the action's start until `done`, at speed factor `speed`; -1 when it never came.
  float TimeFromStart(Character* worker, const std::function<void()>& order, const std::function<bool()>& done) {
    float started = -1;
    float elapsed = 0;
    const engine::CallbackToken token = worker->onStartAction.Add([&] {
      // Started within the frame under way: its end is where the action's time begins.
      if (started < 0) started = elapsed + kFrame;
    });
    order();
    while (!done() && elapsed < 120) {
      world->Step(kFrame);
      elapsed += kFrame;
    }
    worker->onStartAction.Remove(token);
    return started < 0 || !done() ? -1 : elapsed - started;
  }
};

struct TimingCase {
  const char* action;
  float seconds_at_1;  // due time at speed factor 1
};

TEST_F(ActionTimingTest, TimedAndProgressActionsFollowTheSpeedFactor) {
  const TimingCase cases[] = {
      {"store", ActionStore::kStoreSeconds},
      {"take", ActionTake::kTakeSeconds},
      {"gather", 1 / (10 * 0.04f)},  // one unit at 10 units a game hour, 0.04 game hours a second
      {"build", 1 / 0.04f},          // one game hour of work
  };
  for (const TimingCase& c : cases) {
    for (float speed : {1.0f, 2.0f, 4.0f}) {
      SCOPED_TRACE(std::string(c.action) + " at speed " + std::to_string(speed));
      Restart();
      TheGame::Get()->SetGameSpeedMultiplier(speed);
      Place<Storage>("Depot", {-20, 0, 0});
      const std::string action = c.action;
      Character* worker = Worker({0, 0, 0}, "wood", action == "store" ? 2 : 0);
      float took = -1;
      if (action == "store") {
        Storage* near = Place<Storage>("Depot", {2, 0, 0});
        took = TimeFromStart(
            worker, [&] { worker->Order(ActionBasic::Get<ActionStore>(), near->GetInteractable(), false); },
            [&] { return Stock("wood") == 2; });
      } else if (action == "take") {
        Item* stack = Place<Item>("Stack", {2, 0, 0});
        took = TimeFromStart(
            worker, [&] { worker->Order(ActionBasic::Get<ActionTake>(), stack->GetInteractable(), false); },
            [&] { return Carried(worker, "plank") == 1; });
      } else if (action == "gather") {
        Gatherable* tree = Place<Gatherable>("Tree", {2, 0, 0});
        took = TimeFromStart(
            worker, [&] { worker->Order(ActionBasic::Get<ActionGather>(), tree->GetInteractable(), false); },
            [&] { return Carried(worker, "wood") == 1; });
      } else {
        Construction* site = Construction::Create(ConstructionData::Get("shed"), {2, 0, 0});
        site->StartConstruct();
        world->Step(kFrame);
        took = TimeFromStart(
            worker, [&] { worker->Order(ActionBasic::Get<ActionBuild>(), site->GetInteractable(), false); },
            [&] { return site->IsCompleted(); });
      }
      const float due = c.seconds_at_1 / speed;
      EXPECT_GE(took, due - 1e-3f);
      EXPECT_LE(took, due + kFrame + 1e-3f);
    }
  }
}

}  // namespace
}  // namespace Quarrow::Testing
