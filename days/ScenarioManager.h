#pragma once
// The scenario of each day: its localized text ("day" + N + "_scenario"), its cards (buttons 1 and 2
// when the day has a choice, 3 when it has a third), each pressable only while the supply its type
// needs is on the shelves (Bunker::IsItemInSlot). On a choice day the next-day button waits for a
// card. At the new day the chosen card's effects add and then remove supplies, and the result of
// the day that ended ("day" + (N - 1) + "_button" + K + "_result") is shown when the texts have one.
//
// `scenarios` is indexed by day number (entry 0 unused). A day past the list, or below 1, is a day
// without cards whose next-day button can be pressed, so a long game or an odd save goes on.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "days/Scenario.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
class Sprite;
class Text;
}  // namespace engine::ui
class Bunker;
class CardHighlight;
class DayClock;

class ScenarioManager : public engine::Component {
 public:
  engine::Ref<Bunker> bunker;
  engine::Ref<CardHighlight> buttonManager;
  engine::Ref<DayClock> dayManager;
  engine::Ref<engine::ui::Text> scenarioText, resultText, welcomeText;
  engine::Ref<engine::ui::Button> choiceButton1, choiceButton2, choiceButton3;  // each with an icon image inside
  std::vector<std::shared_ptr<engine::ui::Sprite>> choiceIcons;                // by ChoiceType value
  std::vector<Scenario> scenarios;                                             // by day number
  int32_t pressedButtonIndex = -1;
  std::optional<Choice> selectedChoice;

  void DisplayScenario();
  // Card k (0 to 2) chosen: remembered, and the next-day button can be pressed.
  void HandleButtonPress(int choiceIndex);
  void ApplyChoiceEffects();
  // The new-day handler.
  void AdvanceToNextDay();
  static Item ConvertChoiceTypeToItem(ChoiceType type) { return static_cast<Item>(type); }

  // The scenario of the current day; none past the list.
  const Scenario* today() const;
  // "day" + day + "_button" + card + "_result", card from 1.
  static std::string ResultKey(int day, int card);

  void OnFirstFrame() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("bunker", &ScenarioManager::bunker);
    t.Field("buttonManager", &ScenarioManager::buttonManager);
    t.Field("dayManager", &ScenarioManager::dayManager);
    t.Field("scenarioText", &ScenarioManager::scenarioText);
    t.Field("resultText", &ScenarioManager::resultText);
    t.Field("welcomeText", &ScenarioManager::welcomeText);
    t.Field("choiceButton1", &ScenarioManager::choiceButton1);
    t.Field("choiceButton2", &ScenarioManager::choiceButton2);
    t.Field("choiceButton3", &ScenarioManager::choiceButton3);
    t.Field("choiceIcons", &ScenarioManager::choiceIcons);
    t.Field("scenarios", &ScenarioManager::scenarios);
    t.Method("DisplayScenario", &ScenarioManager::DisplayScenario);
    t.Method("HandleButtonPress", &ScenarioManager::HandleButtonPress);
  }

 private:
  int day() const;
  void ShowCard(engine::ui::Button* button, const Choice& choice, bool shown);
  engine::CallbackToken languageToken_ = 0;
};
