#pragma once
// A colony scene played in a fresh world per opening, as a scene change or a restart makes it:
// opened up to its first update, saved to the file and read again.
#include <memory>
#include <string>

#include "colony/core/TheData.h"
#include "colony/core/TheGame.h"
#include "engine/core/World.h"
#include "save_test_support.h"

namespace Quarrow::Testing {

class ColonySceneTest : public SaveFolderTest {
 protected:
  // `scene` is opened with frames up to `max_frame` long and a first frame of `first_step`.
  ColonySceneTest(std::string scene, float max_frame, float first_step)
      : scene_name_(std::move(scene)), max_frame_time_(max_frame), first_frame_time_(first_step) {}

  void TearDown() override {
    world.reset();
    TheData::ClearRegistries();
    SaveFolderTest::TearDown();
  }
  void Open() {
    world.reset();
    world = std::make_unique<engine::World>();
    world->time().maximum_delta_time = max_frame_time_;
    ASSERT_TRUE(world->LoadSceneNow(scene_name_));
    world->Step(first_frame_time_);
  }
  // Saved to the file, nothing left in memory, and the scene read again.
  void SaveAndReload() {
    ASSERT_TRUE(TheGame::Get()->Save());
    SaveData::Unload();
    Open();
  }

  std::unique_ptr<engine::World> world;

 private:
  std::string scene_name_;
  float max_frame_time_;
  float first_frame_time_;
};

}  // namespace Quarrow::Testing
