#pragma once
// Unloads what the character carries into a storage: a short wait facing it, then the character's
// inventory goes into the storage's, as much as fits, and the character stands. The storage is
// held weakly over the wait; one removed meanwhile receives nothing and the character keeps its
// load.
#include "colony/content/ActionBasic.h"

namespace Quarrow {

class ActionStore : public ActionBasic {
 public:
  static constexpr float kStoreSeconds = 0.2f;  // the wait, divided by the colony speed factor

  // The target has an active Storage, and the character an Inventory holding at least one unit.
  bool CanDoAction(Character* character, Interactable* target) override;
  void StartAction(Character* character, Interactable* target) override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    ActionBasic::Describe(t);
  }
};

}  // namespace Quarrow
