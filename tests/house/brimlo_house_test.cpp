// The authored house played from a script, as `quarrow --headless --scene BrimloHouse --input
// tests/house/brimlo_house_alarm_run.json` plays it: start, wait out the inspection, collect two
// supplies, walk into the bunker, drop them, and be inside when the countdown ends.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/content/Content.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Preferences.h"
#include "house/BunkerInventory.h"
#include "house/GameStateManager.h"
#include "house_test_support.h"

namespace {

using house_test::CountStarting;

std::shared_ptr<engine::ScriptedInput> LoadRun() {
  std::ifstream in(engine::Content::Root() + "/../tests/house/brimlo_house_alarm_run.json");
  std::stringstream text;
  text << in.rdbuf();
  auto script = std::make_shared<engine::ScriptedInput>();
  std::string error;
  nlohmann::ordered_json json;
  if (!engine::ParseJsonLimited(text.str(), json, error) || !engine::ScriptedInput::FromJson(json, *script, error)) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  return script;
}

TEST(BrimloHouseTest, AScriptedRunCollectsDropsAndEndsAliveInTheCutscene) {
  auto script = LoadRun();
  ASSERT_TRUE(script);
  engine::LogCapture log;
  engine::World world;
  ASSERT_TRUE(world.LoadSceneNow("BrimloHouse"));
  EXPECT_EQ(CountStarting(log, "scenes/BrimloHouse.json"), 0) << "the scene loads without warnings";
  engine::Input::SetScript(script);
  world.RunFrames(2760, 1.0f / 60);
  engine::Input::Reset();
  EXPECT_EQ(CountStarting(log, "Collected item: "), 2);
  EXPECT_EQ(BunkerInventory::StockOf(world).storedItems, (std::vector<Item>{Item::BodyArmor, Item::Radio}));
  EXPECT_EQ(CountStarting(log, "Loading scene: StartCutscene with player status: alive"), 1);
  EXPECT_EQ(engine::Preferences::GetString(GameStateManager::kStatusKey), "alive");
  EXPECT_EQ(world.activeSceneName(), "StartCutscene");
}

}  // namespace
