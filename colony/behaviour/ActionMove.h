#pragma once
// Walks to a target. Starting it turns the character's order into an approach of the same target,
// so on arrival the character chooses the target's own first action; its update runs only when
// the approach could not start (the target full) and ends the order once the target is gone or
// reached.
#include "colony/content/ActionBasic.h"

namespace Quarrow {

class ActionMove : public ActionBasic {
 public:
  // A target is given.
  bool CanDoAction(Character* character, Interactable* target) override;
  void StartAction(Character* character, Interactable* target) override;
  void UpdateAction(Character* character, Interactable* target) override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    ActionBasic::Describe(t);
  }
};

}  // namespace Quarrow
