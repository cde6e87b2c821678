// The run report tells which colonists stand idle, as the idle button counts them: the survivors of
// "NewBunker" stand idle before the colony's first assignment pass and none does once the passes have
// given them work.
#include <gtest/gtest.h>

#include <string>

#include "colony/sim/ColonyReport.h"
#include "colony/sim/ColonyRun.h"
#include "colony_scene_test_support.h"

namespace Quarrow::Testing {
namespace {

class ReportIdle : public ColonySceneTest {
 protected:
  ReportIdle() : ColonySceneTest("NewBunker", 1.0f / 30, 1.0f / 30) {}
  engine::Json Colonists() {
    return MakeColonyReport(*world, ColonyRunResult{}, ColonyReportInfo{"NewBunker"})["colonists"];
  }
  static int Flagged(const engine::Json& colonists) {
    int n = 0;
    for (const engine::Json& c : colonists["list"]) n += c.at("idle").get<bool>() ? 1 : 0;
    return n;
  }
};

TEST_F(ReportIdle, CountsTheColonistsStandingWithoutAnOrder) {
  Open();
  const engine::Json before = Colonists();
  ASSERT_EQ(before["list"].size(), 3u);
  EXPECT_EQ(before.value("idle", -1), 3) << "nobody has been given work yet";
  EXPECT_EQ(Flagged(before), 3);

  // A pass gives each work one target from each base, so a few passes to reach all three.
  for (int frame = 0; frame < 3 * 30; ++frame) world->Step(1.0f / 30);
  const engine::Json after = Colonists();
  EXPECT_EQ(after.value("idle", -1), 0) << "the passes gave every survivor work";
  EXPECT_EQ(Flagged(after), 0);
}

}  // namespace
}  // namespace Quarrow::Testing
