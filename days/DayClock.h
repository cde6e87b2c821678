#pragma once
// What the scenarios and the save know of the day counter: the day number, the new-day event and
// the next-day button, which a choice day holds until a card is chosen, and the day a save puts
// back. DayManager is one; the scenario manager's `dayManager` names it in the scene, so the day
// counter may name the scenarios and the save it starts.
#include <cstdint>

#include "engine/core/Component.h"
#include "shell/GameOverSources.h"

namespace engine::ui {
class Button;
}

class DayClock : public engine::Component, public NewDaySource {
 public:
  // None when the scene has no next-day button.
  virtual engine::ui::Button* NextDayButton() const = 0;
  // The day a loaded save holds, set (clamped) and shown.
  virtual void RestoreDay(int32_t day) = 0;
};
