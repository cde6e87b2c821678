// Storing: the load goes into the storage after a short wait; a storage removed during the wait
// receives nothing and the worker keeps what it carries.
#include <gtest/gtest.h>

#include "behaviour_test_support.h"
#include "colony/behaviour/ActionStore.h"

namespace Quarrow::Testing {
namespace {

using StoreActionTest = ActionTest;

TEST_F(StoreActionTest, AStorageRemovedDuringTheWaitReceivesNothing) {
  for (bool removed : {false, true}) {
    SCOPED_TRACE(removed ? "removed during the wait" : "still there");
    Restart();
    Storage* depot = Place<Storage>("Depot", {2, 0, 0});
    Character* worker = Worker({0, 0, 0}, "wood", 3);
    bool started = false;
    worker->onStartAction.Add([&] { started = true; });
    worker->Order(ActionBasic::Get<ActionStore>(), depot->GetInteractable(), false);
    ASSERT_GE(RunUntil([&] { return started; }, 5), 0);
    if (removed) world->DestroyImmediate(&depot->gameObject());
    Run(1);
    EXPECT_EQ(Stock("wood"), removed ? 0 : 3);
    EXPECT_EQ(Carried(worker, "wood"), removed ? 3 : 0);
    EXPECT_TRUE(worker->IsIdle());
  }
}

}  // namespace
}  // namespace Quarrow::Testing
