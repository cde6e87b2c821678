#pragma once
// Picks up a stack lying in the world (an Item): after a second's wait as much of it as the
// character's free cargo holds goes into its inventory, the rest stays on the ground. Then the
// character takes its load to the nearest active storage with `action_return` and comes back for
// the nearest stack around.
//
// Units are conserved: the stack loses exactly the units the inventory gained, whatever room one
// unit takes (an item of cargo size 2 in 3 free cargo gives 1 unit, not 3).
#include <memory>

#include <glm/glm.hpp>

#include "colony/content/ActionBasic.h"

namespace Quarrow {

class ActionTake : public ActionBasic {
 public:
  static constexpr float kTakeSeconds = 1;   // the wait, divided by the colony speed factor
  static constexpr float kStorageDist = 200;  // search radius for a storage
  static constexpr float kNextDist = 20;      // search radius for the next stack, around the last

  std::shared_ptr<ActionBasic> action_return;  // ordered on the storage (a store action)

  // The target has an Item, and the character an Inventory that is not full.
  bool CanDoAction(Character* character, Interactable* target) override;
  void StartAction(Character* character, Interactable* target) override;
  void StopAction(Character* character, Interactable* target) override;

  // Stands, then sends the character to store what it carries and queues the next stack near
  // `target_pos`. Nothing more without a storage in reach or with nothing carried.
  void FindReturnTarget(Character* character, const glm::vec3& target_pos);
  // The nearest stack within kNextDist of `target_pos`, ordered when nothing else is queued.
  void FindNextTarget(Character* character, const glm::vec3& target_pos);

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    ActionBasic::Describe(t);
    t.Field("action_return", &ActionTake::action_return);
  }
};

}  // namespace Quarrow
