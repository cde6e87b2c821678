// Building: a site finished on the player's order puts the builder to work in it; finished by a
// work (an automatic order), the builder just stands.
#include <gtest/gtest.h>

#include "behaviour_test_support.h"
#include "colony/behaviour/ActionBuild.h"
#include "colony/buildings/Construction.h"

namespace Quarrow::Testing {
namespace {

using BuildActionTest = ActionTest;

struct BuildCase {
  const char* name;
  const char* kind;  // "mill" gathers the tree under it; "shed" is a plain building
  bool automatic;
  bool gathers_after;
};

TEST_F(BuildActionTest, ABuildingFinishedOnThePlayersOrderIsWorkedAtOnceAndByAWorkItIsNot) {
  const BuildCase cases[] = {
      {"the player's order on a gathering building", "mill", false, true},
      {"a work's order on a gathering building", "mill", true, false},
      {"the player's order on a plain building", "shed", false, false},
  };
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Place<Storage>("Depot", {-10, 0, 0});  // the colony's stock pays the (empty) cost
    Gatherable* tree = Place<Gatherable>("Tree", {4, 0, 0});
    Construction* site = Construction::Create(ConstructionData::Get(c.kind), {4, 0, 0.5f});
    ASSERT_TRUE(site);
    site->StartConstruct();
    world->Step(kFrame);
    Character* worker = Worker({0, 0, 0});
    worker->Order(ActionBasic::Get<ActionBuild>(), site->GetInteractable(), c.automatic);
    ASSERT_GE(RunUntil([&] { return site->IsCompleted(); }, 40), 0);
    EXPECT_FLOAT_EQ(XP(worker, BonusType::BuildSpeed), 0) << "building earns no experience";
    const bool gathering = RunUntil([&] { return ActionId(worker) == "gather"; }, 3) >= 0;
    EXPECT_EQ(gathering, c.gathers_after);
    if (!c.gathers_after) {
      EXPECT_TRUE(worker->IsIdle());
      EXPECT_EQ(tree->GetValue(), 3);
    } else {
      EXPECT_EQ(worker->GetTarget(), site->GetInteractable()) << "it gathers at the building";
    }
  }
}

}  // namespace
}  // namespace Quarrow::Testing
