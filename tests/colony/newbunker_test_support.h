#pragma once
// The packaged colony scene "NewBunker" in a fresh world per opening, run for game hours at a high
// speed, with the world state read back as comparable JSON.
#include <string>

#include "colony/sim/ColonyReport.h"
#include "colony/sim/ColonyRun.h"
#include "colony/state/SaveDataJson.h"
#include "colony_scene_test_support.h"
#include "engine/platform/Random.h"

namespace Quarrow::Testing {

class NewBunkerTest : public ColonySceneTest {
 protected:
  explicit NewBunkerTest(std::string scene = "NewBunker")
      : ColonySceneTest(std::move(scene), 0.1f, 1.0f / 60.0f) {}

  // `hours` of game time at `speed`, a 60th of a second a frame.
  ColonyRunResult Run(float hours, float speed = 20) {
    ColonyRunSettings settings;
    settings.hours = hours;
    settings.speed = speed;
    return RunColonyHours(*world, settings);
  }
  // The world state as a save would write it, less what no run repeats.
  static engine::Json State() {
    WorldStateHash();  // brings every object's entries up to date
    engine::Json json = SaveDataToJson(*SaveData::Get());
    for (const char* key : {"filename", "version", "last_save"}) json.erase(key);
    return json;
  }
  static int Stock(const std::string& item) { return SaveData::Get()->GetGlobalInventory()->GetQuantity(item); }
};

// A report without what differs from run to run on the same input: the wall times.
inline engine::Json WithoutWallTimes(engine::Json report) {
  report.erase("frame_ms");
  report.erase("wall_seconds");
  return report;
}

}  // namespace Quarrow::Testing
