/*
 * Picks up item stacks from the ground and links each pickup to a trip to the storage. The start
 * plays the gesture and leaves a delayed callback, which moves the units, shrinks or removes the
 * stack and then sends the character off. After the store order the nearest further item is
 * queued, so the character can clear an area without new orders.
 */
#include "colony/behaviour/ActionTake.h"

#include <algorithm>

#include "colony/behaviour/StopAndStand.h"
#include "colony/buildings/Construction.h"
#include "colony/buildings/Storage.h"
#include "colony/characters/Character.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Item.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ActionTake, "ActionTake");

namespace {
Item* ItemOf(Interactable* target) { return target ? target->GetComponent<Item>() : nullptr; }

// Moves what fits of the stack into `inventory`; the units that moved.
int TakeFrom(Item& item, Inventory& inventory) {
  const ItemData* data = item.data.get();
  if (!data || item.quantity <= 0) return 0;
  // Free cargo counts room, not units: one unit takes cargo_size of it.
  const int wanted = std::min(item.quantity, data->GetQuantity(inventory.CountAvailableCargo()));
  if (wanted <= 0) return 0;
  const int before = inventory.CountItem(data);
  inventory.AddItem(data, wanted);
  // Counts what really arrived, so the stack is never reduced by units the inventory turned down.
  return std::max(inventory.CountItem(data) - before, 0);
}
}  // namespace

bool ActionTake::CanDoAction(Character* character, Interactable* target) {
  const Inventory* inventory = character ? character->GetInventory() : nullptr;
  return ItemOf(target) && inventory && !inventory->IsMax();
}

void ActionTake::StartAction(Character* character, Interactable* target) {
  if (!character) return;
  Inventory* inventory = character->GetInventory();
  // A full character skips the gesture and the wait and goes straight to unloading; the target's
  // place is kept as the centre for the next search.
  if (inventory && inventory->IsMax()) {
    FindReturnTarget(character, target ? target->transform().position() : character->transform().position());
    return;
  }
  Item* item = ItemOf(target);
  if (!item) return;
  character->PlayAnim("take");
  character->FaceToward(target->transform().position());
  engine::Ref<Character> who(character);
  engine::Ref<Item> what(item);
  // The callback uses this action through a plain pointer, so the weak handle tells it whether the
  // action still exists.
  std::weak_ptr<ActionBasic> self = Self();
  character->WaitFor(kTakeSeconds, [this, who, what, self] {
    Character* c = who.get();
    Item* stack = what.get();
    if (!c || !stack || self.expired()) return;
    // Copied now, because the stack may be removed below while its place is still needed for the
    // next search.
    const glm::vec3 pos = stack->transform().position();
    if (Inventory* carried = c->GetInventory()) {
      const int taken = TakeFrom(*stack, *carried);
      if (taken > 0) {
        stack->SetQuantity(stack->quantity - taken);
        // A stack taken in part stays: 3 units out of 10 leave 7 on the ground.
        if (stack->quantity <= 0) stack->Kill();
      }
    }
    // Called even if nothing was taken, since the character may carry an earlier load.
    FindReturnTarget(c, pos);
  });
}

void ActionTake::StopAction(Character* character, Interactable*) {
  if (!character) return;
  character->StopAnimate();
  character->HideTools();
}

void ActionTake::FindReturnTarget(Character* character, const glm::vec3& target_pos) {
  if (!character) return;
  character->StopAnimate();
  character->HideTools();
  // Ends the pickup first, so the character is at rest if one of the conditions below prevents the
  // trip.
  StopAndStand(*character);
  const Inventory* inventory = character->GetInventory();
  Storage* storage = Storage::GetNearestActive(character->transform().position(), kStorageDist);
  // Without a trip no further item is queued either.
  if (!storage || !inventory || inventory->IsEmpty() || !action_return) return;
  character->OrderInterupt(action_return, storage->GetInteractable(), false);
  // Comes after the store order, so that the load is put away before the next pickup.
  FindNextTarget(character, target_pos);
}

void ActionTake::FindNextTarget(Character* character, const glm::vec3& target_pos) {
  // The search centres on the place of the last pickup, not on the character, so the rest of a
  // partly taken stack can be found again.
  Item* next = Item::GetNearest(target_pos, kNextDist);
  if (next && character && character->CountQueuedOrders() == 0)
    character->OrderNext(Self(), next->GetInteractable(), false);
}

}  // namespace Quarrow
