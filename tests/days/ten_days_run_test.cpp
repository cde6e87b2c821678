// Ten bunker days played through the packaged scene as the player does: open the rations from the
// control panel, tick what the family needs, close, take a card, press next day, wait out the
// splash; once by calls on the controls, once by taps from an input script. The game that ends is
// saved; the menu's load button opens it again in a new launch.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "bunker_scene_support.h"
#include "engine/content/Content.h"
#include "engine/core/JsonLimits.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "days/ControlPanelClicker.h"
#include "days/DecisionWindow.h"
#include "engine/platform/Preferences.h"

namespace {

using days_test::BunkerScene;
using days_test::kStep;

struct Snapshot {
  int day = 0, food = 0, water = 0, aid = 0;
  std::string result;
  std::vector<std::tuple<float, float, float, bool, bool>> family;

  static Snapshot Of(const BunkerScene& s) {
    Snapshot out{s.days->currentDay, s.bunker->CountFood(), s.bunker->CountWater(), s.bunker->CountFirstAid(),
                 s.result(), {}};
    for (const Character* c : s.family) out.family.emplace_back(c->health, c->hunger, c->thirst, c->isSick, c->isAlive);
    return out;
  }
  bool operator==(const Snapshot&) const = default;
};

void PlayADay(BunkerScene& s, engine::World& world) {
  auto* panel = world.Find("ControlPanel")->GetComponent<ControlPanelClicker>();
  panel->Tap();  // the window opens and the toggles are counted
  for (size_t i = 0; i < s.family.size(); ++i) {
    const Character* c = s.family[i];
    engine::ui::Toggle& food = *s.rations->foodToggles[i];
    engine::ui::Toggle& water = *s.rations->waterToggles[i];
    if (c->hunger <= 60 && food.IsInteractable()) food.Flip();
    if (c->thirst <= 60 && water.IsInteractable()) water.Flip();
  }
  s.rations->decisionWindow->CloseWindow();
  for (int k = 0; k < 3; ++k) {
    engine::ui::Button& card = s.card(k);
    if (card.gameObject().activeInHierarchy() && card.IsInteractable()) {
      card.Press();
      break;
    }
  }
  world.Step(kStep);
  ASSERT_TRUE(s.nextDay().IsInteractable()) << "day " << s.days->currentDay;
  s.nextDay().Press();
  s.Settle();
}

TEST(TenDaysRunTest, TenDaysThroughCardsAndRationsEndInASaveThatLoads) {
  engine::Preferences::DeleteKey(GameSaveManager::kSaveKey);
  engine::LogCapture log;
  Snapshot ended;
  {
    engine::World world;
    BunkerScene s(world, 5, 6, {Item::Flashlight, Item::Radio, Item::GasMask, Item::FirstAid});
    for (int d = 0; d < 10; ++d) {
      PlayADay(s, world);
      if (HasFatalFailure()) return;
    }
    EXPECT_EQ(s.days->currentDay, 11);
    EXPECT_GE(days_test::CountStarting(log, "button1 was clicked on day "), 8) << "a card taken on the choice days";
    EXPECT_EQ(days_test::CountExact(log, "Game Saved"), 10);
    EXPECT_GT(days_test::CountStarting(log, "Toggled Food Count: "), 0);
    EXPECT_LT(s.bunker->CountFood() + s.bunker->CountWater(), 11) << "the family ate and drank";
    ended = Snapshot::Of(s);
  }
  ASSERT_TRUE(engine::Preferences::HasKey(GameSaveManager::kSaveKey));

  // A new launch, from the menu's load button.
  engine::World world;
  ASSERT_TRUE(world.LoadSceneNow("Menu"));
  world.Step(kStep);
  auto* load = world.Find("LoadGame")->GetComponent<engine::ui::Button>();
  ASSERT_NE(load, nullptr);
  load->Press();
  world.Step(kStep);
  ASSERT_EQ(world.activeSceneName(), "Bunker");
  world.Step(kStep);
  BunkerScene loaded{world, BunkerScene::kAlreadyOpen};
  EXPECT_EQ(Snapshot::Of(loaded), ended);
  EXPECT_EQ(loaded.days->dayDisplay->text, "Day 11");
  engine::Preferences::DeleteKey(GameSaveManager::kSaveKey);
}

}  // namespace

namespace {

std::shared_ptr<engine::ScriptedInput> LoadRun() {
  std::ifstream in(engine::Content::Root() + "/../tests/days/bunker_ten_days.json");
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

// As `quarrow --headless --scene Bunker --frames 1900 --input tests/days/bunker_ten_days.json` plays
// it: taps on the control panel, the toggles, the window's close button, the cards and next day.
TEST(TenDaysRunTest, TheInputScriptPlaysTenDaysByTaps) {
  engine::Preferences::DeleteKey(GameSaveManager::kSaveKey);
  auto script = LoadRun();
  ASSERT_TRUE(script);
  engine::LogCapture log;
  {
    engine::World world;
    BunkerStock& stock = BunkerInventory::StockOf(world);
    stock.itemCounts[Item::Food] = 4;
    stock.itemCounts[Item::Water] = 4;
    stock.storedItems = {Item::Radio, Item::Flashlight};
    ASSERT_TRUE(world.LoadSceneNow("Bunker"));
    engine::Input::SetScript(script);
    world.RunFrames(1900, 1.0f / 60);
    engine::Input::Reset();
    EXPECT_EQ(world.Find("Days")->GetComponent<DayManager>()->currentDay, 11);
    EXPECT_EQ(days_test::CountExact(log, "Game Saved"), 10);
    EXPECT_EQ(days_test::CountExact(log, "Event: control_panel_first_opened_day_1"), 1);
    EXPECT_GE(days_test::CountStarting(log, "button1 was clicked on day ") +
                  days_test::CountStarting(log, "button2 was clicked on day "),
              9);
    EXPECT_GT(days_test::CountStarting(log, "Disabling remaining Food toggles"), 0) << "the stock capped the rations";
  }
  engine::World world;
  BunkerScene s(world);
  EXPECT_EQ(s.days->currentDay, 11);
  engine::Preferences::DeleteKey(GameSaveManager::kSaveKey);
}

}  // namespace
