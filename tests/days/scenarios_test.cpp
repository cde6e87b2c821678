// The days of the packaged bunker: the scenario and result texts by day and card, cards that need
// their supply on the shelves, the next-day button held on choice days, days past the list, the
// card highlight, the order of the new day's handlers and the splash.
#include <gtest/gtest.h>

#include "bunker_scene_support.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "shell/GameOverManager.h"
#include "shell/LocalizationManager.h"

namespace {

using days_test::BunkerScene;
using days_test::kStep;

// Every test starts without a save, so its BunkerScene opens on day 1 with the stock it was given.
class ScenariosTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Preferences::DeleteKey(GameSaveManager::kSaveKey); }
  void TearDown() override { engine::Preferences::DeleteKey(GameSaveManager::kSaveKey); }
  // Expected texts are looked up by key, so rewording a text does not break a test. The tests
  // build their scene before they call this.
  std::string Text(const std::string& key) { return LocalizationManager::instance->GetLocalizedValue(key); }
  // Jumps to a day by setting the number and redrawing. It bypasses AdvanceToNextDay, so callers
  // get the cards of that day without playing the ones before it.
  void GoTo(BunkerScene& s, int day) {
    s.days->currentDay = day;
    s.scenarios->DisplayScenario();
  }

  engine::LogCapture log;
  engine::World world;
};

TEST_F(ScenariosTest, TheResultOfDayThreesSecondCardShowsOnDayFour) {
  BunkerScene s(world);
  GoTo(s, 3);
  EXPECT_EQ(s.scenarioText(), Text("day3_scenario"));
  EXPECT_FALSE(s.nextDay().IsInteractable()) << "a choice day waits for a card";
  EXPECT_FALSE(s.card(0).IsInteractable()) << "no flashlight on the shelves";
  // The second card is open on the same shelves that keep the first one shut. The test stops here
  // if it is not, since the rest depends on this press.
  ASSERT_TRUE(s.card(1).IsInteractable());
  s.card(1).Press();
  EXPECT_EQ(s.scenarios->pressedButtonIndex, 1);
  ASSERT_TRUE(s.nextDay().IsInteractable());
  s.nextDay().Press();
  EXPECT_EQ(s.days->currentDay, 4);
  // pressedButtonIndex counts from 0 while the keys count cards from 1, so index 1 becomes
  // button2.
  EXPECT_EQ(ScenarioManager::ResultKey(3, 2), "day3_button2_result");
  // The result belongs to the day just left, while the scenario text is already that of the new
  // day.
  EXPECT_EQ(s.result(), Text("day3_button2_result"));
  EXPECT_EQ(s.scenarioText(), Text("day4_scenario"));
  // The choice is used up by the new day, so it cannot be applied a second time on the next one.
  EXPECT_FALSE(s.scenarios->selectedChoice.has_value());
  EXPECT_FALSE(s.scenarios->welcomeText->gameObject().activeSelf());
}

TEST_F(ScenariosTest, ACardsEffectsMoveSuppliesAndAMissingResultKeepsTheLastText) {
  BunkerScene s(world, 1, 2, {Item::Gun});
  GoTo(s, 14);  // the traders: the gun for three bottles of water
  ASSERT_TRUE(s.card(0).IsInteractable());
  s.card(0).Press();
  s.nextDay().Press();
  EXPECT_FALSE(s.bunker->IsItemInSlot(Item::Gun));
  // 2 bottles at the start plus 3 from the trade.
  EXPECT_EQ(s.bunker->CountWater(), 5);
  const std::string traded = s.result();
  EXPECT_EQ(traded, Text("day14_button1_result"));
  // Day 16 has no card; a result key the texts lack leaves the label as it was.
  s.days->currentDay = 16;
  // With no card to press, the choice is set by hand: the third card, with a default Choice.
  s.scenarios->pressedButtonIndex = 2;
  s.scenarios->selectedChoice = Choice{};
  s.scenarios->ApplyChoiceEffects();
  EXPECT_EQ(s.result(), traded);
}

TEST_F(ScenariosTest, AFoodCardIsPressableOnlyWhileTheFirstFoodSlotIsFilled) {
  BunkerScene s(world);
  GoTo(s, 13);
  EXPECT_FALSE(s.card(0).IsInteractable());
  s.bunker->AddCountableItems(Item::Food, 2);
  // The shelves changed after the day was drawn, so it is drawn again to judge the card against
  // them.
  s.scenarios->DisplayScenario();
  EXPECT_TRUE(s.card(0).IsInteractable());
  s.bunker->RemoveFoodFromBunker();  // the first slot empties, the second keeps its tin
  s.scenarios->DisplayScenario();
  EXPECT_EQ(s.bunker->CountFood(), 1);
  // One tin is left, but the card looks at the first slot and not at the count.
  EXPECT_FALSE(s.card(0).IsInteractable());
}

TEST_F(ScenariosTest, ADayPastTheListHasNoCardsAndCanBeLeft) {
  BunkerScene s(world);
  // Just past the end, far past it, the unused entry 0 and a negative day: none may be used as an
  // index into the list.
  for (int day : {21, 500, 0, -3}) {
    SCOPED_TRACE(day);
    // A choice day comes first so that cards are showing and the button is held. Without it the
    // checks below could pass on state left by the previous pass.
    GoTo(s, 2);
    EXPECT_FALSE(s.nextDay().IsInteractable());
    GoTo(s, day);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(s.card(k).gameObject().activeSelf());
    EXPECT_TRUE(s.nextDay().IsInteractable());
    EXPECT_EQ(s.scenarioText(), "");
  }
  // The last listed day still hands its result on to day 21, which has no entry and can itself be
  // left for day 22.
  GoTo(s, 20);
  s.card(0).Press();
  s.nextDay().Press();
  EXPECT_EQ(s.days->currentDay, 21);
  EXPECT_EQ(s.result(), Text("day20_button1_result"));
  s.nextDay().Press();
  EXPECT_EQ(s.days->currentDay, 22);
}

TEST_F(ScenariosTest, PressingTheSecondCardUnlightsTheFirst) {
  BunkerScene s(world);
  GoTo(s, 2);
  auto* cards = world.Find("Cards")->GetComponent<ButtonManager>();
  s.card(0).Press();
  // The highlight is made by changing the button's own normal colour, so that is the field to
  // compare.
  EXPECT_EQ(s.card(0).normal_color, cards->pressedColor);
  s.card(1).Press();
  EXPECT_EQ(s.card(0).normal_color, cards->normalColor);
  EXPECT_EQ(s.card(1).normal_color, cards->pressedColor);
  EXPECT_EQ(s.scenarios->pressedButtonIndex, 1);
  EXPECT_TRUE(log.Contains("button2 was clicked on day 2"));
  s.nextDay().Press();
  EXPECT_EQ(s.card(1).normal_color, cards->normalColor) << "a new day clears the highlight";
}

TEST_F(ScenariosTest, ANewDayRunsTheAuthoredHandlersThenTheCodeOnesThenSaves) {
  BunkerScene s(world);
  EXPECT_TRUE(log.Contains("day_1_started_EVENT"));
  EXPECT_TRUE(s.scenarios->welcomeText->gameObject().activeSelf());
  EXPECT_EQ(s.scenarios->welcomeText->text, Text("welcome_text"));
  log.Clear();
  s.nextDay().Press();
  std::vector<std::string> order;
  // Reduces the log to the known marks in the order they appear; rfind at position 0 is a prefix
  // test. "No scenario" is looked for but not expected, so its appearance fails the comparison.
  for (const engine::LogLine& l : log.lines())
    for (const char* mark : {"OnNewDay called", "Hunger: ", "No scenario", "SaveGame called", "Game Saved"})
      if (l.text.rfind(mark, 0) == 0) order.push_back(mark);
  // One hunger line per family member comes between the authored handler and the save. The save
  // has to be last to record what the handlers changed.
  const std::vector<std::string> expected = {"OnNewDay called", "Hunger: ", "Hunger: ", "Hunger: ", "SaveGame called",
                                             "Game Saved"};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(s.days->dayDisplay->text, "Day 2");
  EXPECT_TRUE(engine::Preferences::HasKey(GameSaveManager::kSaveKey));

  engine::GameObject* splash = s.days->splashScreen.get();
  EXPECT_TRUE(splash->activeSelf());
  EXPECT_EQ(s.days->splashText->text, "Day 2");
  // The text is fully opaque after 1 second and the splash is gone by 2.1 seconds.
  days_test::RunFor(world, 1.0f);
  EXPECT_NEAR(s.days->splashText->color.a, 1, 0.05f);
  days_test::RunFor(world, 1.1f);
  EXPECT_FALSE(splash->activeSelf());
}

TEST_F(ScenariosTest, AFamilyDeadForFourNewDaysEndsTheGameInTheMenu) {
  BunkerScene s(world);
  for (Character* c : s.family) c->Die();
  s.days->currentDay = 8;
  // Four advances take day 8 to day 12, the number shown in the game over text.
  for (int i = 0; i < 4; ++i) s.days->AdvanceToNextDay();
  auto* over = world.Find("GameOver")->GetComponent<GameOverManager>();
  ASSERT_TRUE(over->gameOverShown());
  EXPECT_EQ(over->gameOverText->text, "Game Over\nYou survived 12 days.");
  days_test::RunFor(world, 4.1f);
  EXPECT_EQ(world.activeSceneName(), "Menu");
}

TEST(ScenarioContentTest, EveryChoiceDayHasAnAlwaysPressableCardAndTextsInEveryLanguage) {
  engine::World world;
  BunkerScene s(world);
  ASSERT_GE(s.scenarios->scenarios.size(), 11u) << "ten days at least, entry 0 unused";
  for (const char* language : {"en", "fr", "ru", "it", "br"}) {
    SCOPED_TRACE(language);
    LocalizationManager::instance->ChangeLanguage(language);
    // The language is not captured: each call asks the manager, so the same lambda serves every
    // pass. The not-found marker and an empty text both count as missing.
    auto has = [](const std::string& key) {
      const std::string text = LocalizationManager::instance->GetLocalizedValue(key);
      return text != LocalizationManager::kNotFound && !text.empty();
    };
    EXPECT_TRUE(has("welcome_text"));
    for (size_t day = 1; day < s.scenarios->scenarios.size(); ++day) {
      SCOPED_TRACE(day);
      const Scenario& sc = s.scenarios->scenarios[day];
      EXPECT_TRUE(has("day" + std::to_string(day) + "_scenario"));
      if (!sc.hasChoice) continue;
      std::vector<const Choice*> shown = {&sc.choice1, &sc.choice2};
      if (sc.hasThirdChoice) shown.push_back(&sc.choice3);
      // The next-day button is held on a choice day until a card is pressed. At least one Yes or
      // No card is therefore required, or a family with empty shelves could be stuck.
      bool always = false;
      for (size_t k = 0; k < shown.size(); ++k) {
        always |= shown[k]->choiceType == ChoiceType::Yes || shown[k]->choiceType == ChoiceType::No;
        EXPECT_TRUE(has(ScenarioManager::ResultKey(static_cast<int>(day), static_cast<int>(k) + 1)));
      }
      EXPECT_TRUE(always);
    }
  }
  EXPECT_EQ(s.scenarios->choiceIcons.size(), 10u) << "one icon per choice type";
}

}  // namespace
