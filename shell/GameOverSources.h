#pragma once
// What the bunker-days game over reads from the scene, as interfaces the bunker-days components
// implement: the family members say whether they live, the day manager has the new-day event
// and the day number. GameOverManager finds them with GetComponent on the objects it is given.
#include "engine/core/CallbackList.h"

class FamilyMemberState {
 public:
  virtual ~FamilyMemberState() = default;
  virtual bool IsAlive() const = 0;
};

class NewDaySource {
 public:
  virtual ~NewDaySource() = default;
  // Raised once per new day, after the day number has advanced.
  virtual engine::CallbackList<>& NewDayEvent() = 0;
  virtual int GetCurrentDay() const = 0;
};
