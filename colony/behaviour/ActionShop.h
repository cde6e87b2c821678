#pragma once
// Trades with a trader: opens its shop for the character, which holds the colony's gameplay pause
// until the player closes it.
#include "colony/content/ActionBasic.h"

namespace Quarrow {

class ActionShop : public ActionBasic {
 public:
  // The target has a Trader.
  bool CanDoAction(Character* character, Interactable* target) override;
  void StartAction(Character* character, Interactable* target) override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    ActionBasic::Describe(t);
  }
};

}  // namespace Quarrow
