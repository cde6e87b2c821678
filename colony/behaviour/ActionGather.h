#pragma once
// Harvests a resource (a Gatherable) one unit at a time into the character's inventory. When the
// resource is exhausted or the inventory full, the character is sent to the nearest active storage
// within `storage_dist` and then on to the nearest resource of the same item within `next_dist`;
// the interrupted gather order resumes between the two.
//
// A unit leaves the resource only when the inventory took it: with no room for it (a full
// inventory, an item larger than the room left) the resource keeps it and no experience is given.
#include <string>

#include "colony/content/ActionBasic.h"

namespace Quarrow {

class Gatherable;

class ActionGather : public ActionBasic {
 public:
  float storage_dist = 200;  // search radius for a storage
  float next_dist = 20;      // search radius for the next resource

  // The target has a Gatherable the character may harvest, and the character an Inventory.
  bool CanDoAction(Character* character, Interactable* target) override;
  void StartAction(Character* character, Interactable* target) override;
  // Progress by game time x gather bonus x the resource's harvest speed; past 1, one unit.
  void UpdateAction(Character* character, Interactable* target) override;
  // "hit" plays the resource's harvest sound at the target.
  void TriggerAction(Character* character, Interactable* target, const std::string& trigger) override;
  // An exhausted resource with nothing queued after it still sends the character to store.
  void StopAction(Character* character, Interactable* target) override;

  // Sends the character to store and queues the next resource of the same item (when it has at
  // most 2 orders queued). False, with nothing ordered, when there is no storage in reach, nothing
  // to store or no store action registered.
  bool FindReturnTarget(Character* character, Gatherable* gatherable);

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    ActionBasic::Describe(t);
    t.Field("storage_dist", &ActionGather::storage_dist);
    t.Field("next_dist", &ActionGather::next_dist);
  }
};

}  // namespace Quarrow
