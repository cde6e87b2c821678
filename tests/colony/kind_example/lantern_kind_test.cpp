// The lantern kind of this folder, played through the colony's own scene start and save file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "colony/core/ColonyKinds.h"
#include "colony/core/TheData.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "colony/kind_example/lantern_kind.h"
#include "colony/save_test_support.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "support/temp_content.h"

namespace Quarrow::Testing {
namespace {

class LanternKindTest : public SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    content.Write("assets/colony/GameData.json", R"({ "@type": "GameData", "game_speed": 144 })");
    content.Write("assets/lanterns/oil.json",
                  R"({ "@type": "LanternData", "id": "oil", "title": "Oil lamp", "template": "Lantern", "brightness": 2 })");
    content.Write("templates/Lantern.json", R"({ "name": "Lantern", "components": [ { "@type": "Lantern" } ] })");
    content.Write("scenes/LanternTest.json", R"({ "objects": [
        { "name": "TheGame", "components": [ { "@type": "TheGame" } ] },
        { "name": "TheData", "components": [ { "@type": "TheData", "data": "colony/GameData" } ] } ] })");
    SaveData::NewGame("lanterns")->day_time = 22;  // night
  }
  void TearDown() override {
    TheData::ClearRegistries();
    SaveFolderTest::TearDown();
  }
  std::vector<Lantern*> Lanterns() const { return world.FindObjectsOfType<Lantern>(); }

  testing_support::TempContent content;
  engine::World world;
};

TEST_F(LanternKindTest, DefinitionRecordAndStartStepsPlugInFromTheirOwnFiles) {
  // The content kind loads after the colony's own.
  const std::vector<std::string> kinds = TheData::ContentKinds();
  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(kinds.back(), "LanternData");

  // Its re-creation sits in its slot between two of the colony's.
  std::vector<std::string> names;
  for (const StartStep& step : ColonyKinds::Of(world).Steps(StartPhase::FirstFrame, "LanternTest"))
    names.push_back(step.name);
  auto at = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  EXPECT_LT(at("spawned objects"), at("lanterns"));
  EXPECT_LT(at("lanterns"), at("items"));

  ASSERT_TRUE(world.LoadSceneNow("LanternTest"));
  world.Step(0.1f);
  auto oil = LanternData::Get("oil");
  ASSERT_TRUE(oil);
  EXPECT_EQ(oil->brightness, 2);
  engine::GameObject* made = CSObject::Create(oil, {3, 0, 4});
  ASSERT_TRUE(made);
  const std::string uid = made->GetComponent<UniqueID>()->uid;
  EXPECT_EQ(UniqueID::GetByID(uid), made) << "registered at once";

  // Saved to its .colony file, forgotten, and the scene again, which reads the file: the lantern
  // comes back from its record, under the group of re-created objects, and the start step lights
  // it at night.
  ASSERT_TRUE(TheGame::Get()->Save());
  ASSERT_TRUE(engine::FileExists(Folder() + "/lanterns.colony"));
  SaveData::Unload();
  ASSERT_TRUE(world.LoadSceneNow("LanternTest"));
  world.Step(0.1f);
  ASSERT_TRUE(SaveData::Get());
  EXPECT_EQ(SaveData::FileLoaded(), "lanterns");
  EXPECT_TRUE(SaveData::Get()->HasCustomString(uid + "_lantern")) << "the record, read from the file";
  ASSERT_EQ(Lanterns().size(), 1u);
  Lantern* back = Lanterns()[0];
  EXPECT_EQ(back->data, oil);
  EXPECT_EQ(back->GetComponent<UniqueID>()->uid, uid);
  EXPECT_EQ(back->transform().position(), glm::vec3(3, 0, 4));
  EXPECT_EQ(back->gameObject().parent(), world.Find("SaveFileSpawns"));
  EXPECT_TRUE(back->lit);

  // A world of its own may do without the kind; the defaults stay as they were.
  engine::World other;
  EXPECT_TRUE(ColonyKinds::Of(other).RemoveStep("lanterns"));
  EXPECT_FALSE(ColonyKinds::Of(other).RemoveStep("lanterns"));
  EXPECT_TRUE(ColonyKinds::Of(world).RemoveStep("lanterns"));
}

}  // namespace
}  // namespace Quarrow::Testing
