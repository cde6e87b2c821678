#pragma once
// Sleeps, with or without a bed as target: health and energy come back per game hour for as long
// as it lasts. It never ends by itself; hunger running out stops it (and keeps it from starting),
// as does any other order.
#include <string>

#include "colony/content/ActionBasic.h"

namespace Quarrow {

class ActionSleep : public ActionBasic {
 public:
  float health_increase = 0;  // health gained per game hour
  float energy_increase = 0;  // energy gained per game hour
  std::string anim;           // held while sleeping

  // Always for a character without needs; else while its hunger is not depleted.
  bool CanDoAction(Character* character, Interactable* target) override;
  void StartAction(Character* character, Interactable* target) override;
  void UpdateAction(Character* character, Interactable* target) override;
  void StopAction(Character* character, Interactable* target) override;
  bool IsSleepAction() const override { return true; }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    ActionBasic::Describe(t);
    t.Field("health_increase", &ActionSleep::health_increase);
    t.Field("energy_increase", &ActionSleep::energy_increase);
    t.Field("anim", &ActionSleep::anim);
  }
};

}  // namespace Quarrow
