#pragma once
// The highlight of the scenario cards: a pressed card takes `pressedColor` and the one pressed
// before goes back to `normalColor`. Its press handlers are added on its first frame, after the
// scenario manager's (which clears the highlight through ResetButtons), so the pressed card stays
// lit until the next day. `button3`, when set, is the third card and is lit the same way.
#include <string>

#include "days/CardHighlight.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
}
class DayManager;
class ScenarioManager;

class ButtonManager : public CardHighlight {
 public:
  engine::Ref<DayManager> dayManager;
  engine::Ref<ScenarioManager> scenarioManager;
  engine::Ref<engine::ui::Button> button1, button2, button3;
  engine::Color pressedColor{0.55f, 0.8f, 0.45f, 1};
  engine::Color normalColor = engine::Color::White();
  engine::Ref<engine::ui::Button> currentPressedButton;

  void ButtonPressed(engine::ui::Button* button, const std::string& buttonName);
  // Unlights the remembered card and redisplays the scenario.
  void ResetButtons() override;

  void OnFirstFrame() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("dayManager", &ButtonManager::dayManager);
    t.Field("scenarioManager", &ButtonManager::scenarioManager);
    t.Field("button1", &ButtonManager::button1);
    t.Field("button2", &ButtonManager::button2);
    t.Field("button3", &ButtonManager::button3);
    t.Field("pressedColor", &ButtonManager::pressedColor);
    t.Field("normalColor", &ButtonManager::normalColor);
    t.Method("ResetButtons", &ButtonManager::ResetButtons);
  }
};
