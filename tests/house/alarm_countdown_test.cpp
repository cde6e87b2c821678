// The alarm run's phases on a fixed clock: the inspection, the countdown and its display, the
// banner, and the end that decides "alive" or "died" by the bunker area's bounds.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"
#include "house/BunkerInventory.h"
#include "house/GameStateManager.h"
#include "house/Player.h"
#include "house_test_support.h"
#include "support/temp_content.h"

namespace {

using house_test::CountStarting;
using house_test::kStep;
using house_test::RunFor;
using State = GameStateManager::GameState;

// Stands in for the cut-scene, so that the scene load at the end of a run finds a file.
const char* kEmptyScene = R"({ "objects": [ { "name": "Nothing" } ] })";

// One house: the driver, its labels, a 4 x 2 x 4 bunker area around the origin and, when asked,
// a player.
struct House {
  // The default player stands at the origin, inside the area; std::nullopt builds a house without
  // a player.
  explicit House(std::optional<glm::vec3> player_at = glm::vec3(0.0f)) {
    content.Write("scenes/StartCutscene.json", kEmptyScene);
    engine::GameObject* area = world.CreateObject("Bunker");
    auto* box = area->AddComponent<engine::BoxCollider>();
    // Centred on the origin, the faces lie at x = ±2, y = ±1 and z = ±2, the limits that the
    // status cases probe.
    box->SetSize({4, 2, 4});
    box->SetTrigger(true);
    area->AddComponent<BunkerInventory>();
    if (player_at) {
      engine::GameObject* p = world.CreateObject("Player");
      p->transform().SetPosition(*player_at);
      p->AddComponent<Player>();
    }
    start_ui = world.CreateObject("Start screen");
    countdown = world.CreateObject("Countdown")->AddComponent<engine::ui::Text>();
    banner = world.CreateObject("Banner")->AddComponent<engine::ui::Text>();
    banner->gameObject().SetActive(false);
    engine::GameObject* o = world.CreateObject("Run");
    // The object stays inactive while the driver is added and its references are set, so it first
    // becomes active with all four in place.
    o->SetActive(false);
    run = o->AddComponent<GameStateManager>();
    run->startUI.Reset(start_ui);
    run->countdownText.Reset(countdown);
    run->alarmStartText.Reset(banner);
    run->bunkerArea.Reset(box);
    o->SetActive(true);
  }
  bool BannerShown() const { return banner->gameObject().activeSelf(); }

  // Declared before `world`, so it is destroyed after it and the scene files outlast the world
  // that loads them.
  testing_support::TempContent content;
  engine::World world;
  engine::GameObject* start_ui = nullptr;
  engine::ui::Text* countdown = nullptr;
  engine::ui::Text* banner = nullptr;
  GameStateManager* run = nullptr;
};

TEST(AlarmCountdownTest, StartInspectionAndAlarmRunOnTheirClocks) {
  engine::LogCapture log;
  House h;
  h.world.Step(kStep);
  EXPECT_EQ(h.run->currentState, State::Start);
  EXPECT_TRUE(h.start_ui->activeSelf());
  EXPECT_FALSE(h.run->CanPlayerCollectItems());

  h.run->CloseStartUI();
  EXPECT_FALSE(h.start_ui->activeSelf());
  EXPECT_EQ(h.run->currentState, State::HouseInspection);
  EXPECT_FLOAT_EQ(h.run->timer, 10);
  RunFor(h.world, 0.1f);
  // The timer loses 2.25 per second and the label shows it divided by 1.5: 10 - 0.225 = 9.775, and
  // 9.775 / 1.5 = 6.52.
  EXPECT_EQ(h.countdown->text, "6.52");
  const double inspection_start = h.world.time().time - 0.1;
  // The five second limit ends the loop if the phase never changes; the expected change comes
  // after 10 / 2.25 = 4.44 s.
  while (h.run->currentState == State::HouseInspection && h.world.time().time < inspection_start + 5)
    h.world.Step(kStep);
  ASSERT_EQ(h.run->currentState, State::AlarmState);
  EXPECT_NEAR(h.world.time().time - inspection_start, 10 / 2.25, kStep);
  EXPECT_TRUE(h.run->CanPlayerCollectItems());
  EXPECT_TRUE(h.BannerShown());
  // At 2.25 per second these 90 units last 40 s, while the display counts down from 60.
  EXPECT_FLOAT_EQ(h.run->timer, 90);
  h.run->UpdateCountdownText();
  EXPECT_EQ(h.countdown->text, "60.00");

  // The timer is about 58.28 here, with the banner still up, and about 57.83 after the next 0.2 s,
  // when it is gone.
  RunFor(h.world, 14.1f);
  EXPECT_TRUE(h.BannerShown());
  RunFor(h.world, 0.2f);  // 14.3 s into the alarm
  EXPECT_FALSE(h.BannerShown());
  RunFor(h.world, 25.6f);  // 39.9 s
  EXPECT_EQ(CountStarting(log, "Loading scene: "), 0);
  // After 39.9 s the timer is 90 - 89.775 = 0.225, so the run must not have ended yet.
  EXPECT_NEAR(h.run->timer, 0.225f, 0.05f);
  RunFor(h.world, 0.15f);  // past 40 s: the end, and the cut-scene at the frame's end
  EXPECT_EQ(h.world.activeSceneName(), "StartCutscene");
  EXPECT_EQ(CountStarting(log, "Loading scene: StartCutscene with player status: alive"), 1);
  EXPECT_EQ(CountStarting(log, "Timer reached zero. Current state: AlarmState"), 1);
}

// The label shows the timer divided by 1.5. So 90.6 gives 60.4, shown as 61; 91.5 gives exactly
// 61; and 91.51 just passes it and shows 62.
TEST(AlarmCountdownTest, TheDisplayShowsTwoDecimalsUpToSixtyAndWholeSecondsRoundedUpAbove) {
  const struct {
    float timer;
    const char* shown;
  } cases[] = {
      {90.0f, "60.00"}, {90.6f, "61"}, {91.5f, "61"}, {91.51f, "62"}, {1.0f, "0.67"}, {0.0f, "0.00"},
  };
  House h;
  for (const auto& c : cases) {
    h.run->timer = c.timer;
    h.run->UpdateCountdownText();
    EXPECT_EQ(h.countdown->text, c.shown) << c.timer;
  }
  // Without a label the banner still goes.
  h.run->countdownText.Reset();
  // Shown by hand, because the fixture starts with the banner hidden and the check would otherwise
  // pass without any work done.
  h.banner->gameObject().SetActive(true);
  h.run->timer = 58;
  h.run->UpdateCountdownText();
  EXPECT_FALSE(h.BannerShown());
}

TEST(AlarmCountdownTest, ThePlayersPlaceDecidesTheStatusFacesIncluded) {
  // A point on a face or corner counts as inside, and one hundredth beyond a face is outside.
  // Having no player at all counts as died.
  const struct {
    std::optional<glm::vec3> player;
    const char* status;
  } cases[] = {
      {glm::vec3(0, 0, 0), "alive"},     {glm::vec3(2, 0, 0), "alive"},    {glm::vec3(-2, 1, 2), "alive"},
      {glm::vec3(2.01f, 0, 0), "died"},  {glm::vec3(0, -1.01f, 0), "died"}, {std::nullopt, "died"},
  };
  for (const auto& c : cases) {
    // Preferences outlive each House, so a status left by the previous case could otherwise
    // satisfy this one.
    engine::Preferences::DeleteKey(GameStateManager::kStatusKey);
    House h(c.player);
    h.world.Step(kStep);
    h.run->ChangeState(State::AlarmState);
    // The status is stored during this call, while the scene changes only in the step that
    // follows.
    h.run->EndGame();
    EXPECT_EQ(engine::Preferences::GetString(GameStateManager::kStatusKey), c.status);
    h.world.Step(kStep);
    EXPECT_EQ(h.world.activeSceneName(), "StartCutscene");
  }
}

TEST(AlarmCountdownTest, WithoutABunkerAreaTheRunDoesNotEnd) {
  engine::LogCapture log;
  House h;
  h.world.Step(kStep);
  h.run->bunkerArea.Reset();
  h.run->ChangeState(State::AlarmState);
  // Runs out within the first hundredth of a second, so nearly all of the 0.1 s is spent past
  // zero.
  h.run->timer = 0.01f;
  RunFor(h.world, 0.1f);
  EXPECT_EQ(h.world.activeSceneName(), "");
  // The end is attempted again on later frames and logs each time, hence a minimum count and not
  // an exact one.
  EXPECT_GE(CountStarting(log, "Bunker area collider is missing or destroyed."), 5);
  EXPECT_EQ(CountStarting(log, "Loading scene: "), 0);
}

TEST(AlarmCountdownTest, ALaterDriverRemovesItself) {
  House h;
  engine::GameObject* copy = h.world.CreateObject("Copy");
  copy->AddComponent<GameStateManager>();
  // The Ref turns empty once its object is destroyed, whereas the raw pointer could not be tested
  // after the step.
  engine::Ref<engine::GameObject> copy_ref(copy);
  h.world.Step(kStep);
  EXPECT_FALSE(copy_ref);
  // The first driver keeps its place as the shared instance; the copy neither replaces nor clears
  // it.
  EXPECT_EQ(GameStateManager::Instance.get(), h.run);
}

}  // namespace
