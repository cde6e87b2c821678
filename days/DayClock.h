#pragma once
// What the scenarios read of the day counter: the day number, the new-day event and the next-day
// button, which a choice day holds until a card is chosen. DayManager is one; the scenario
// manager's `dayManager` names it in the scene, so the day counter may name the scenarios.
#include "engine/core/Component.h"
#include "shell/GameOverSources.h"

namespace engine::ui {
class Button;
}

class DayClock : public engine::Component, public NewDaySource {
 public:
  // None when the scene has no next-day button.
  virtual engine::ui::Button* NextDayButton() const = 0;
};
