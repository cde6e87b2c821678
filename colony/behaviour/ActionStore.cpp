/*
 * Does all its work in the start: it turns the character to the storage and leaves a delayed
 * callback that moves the load. There is no update, so the callback is also what ends the action.
 */
#include "colony/behaviour/ActionStore.h"

#include "colony/behaviour/StopAndStand.h"
#include "colony/buildings/Construction.h"
#include "colony/buildings/Storage.h"
#include "colony/characters/Character.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ActionStore, "ActionStore");

namespace {
Storage* StorageOf(Interactable* target) { return target ? target->GetComponent<Storage>() : nullptr; }
}  // namespace

bool ActionStore::CanDoAction(Character* character, Interactable* target) {
  Storage* storage = StorageOf(target);
  const Inventory* inventory = character ? character->GetInventory() : nullptr;
  // An inventory with nothing in it is refused, which spares a pointless wait.
  return storage && storage->IsActive() && inventory && inventory->CountItems() > 0;
}

void ActionStore::StartAction(Character* character, Interactable* target) {
  Storage* storage = StorageOf(target);
  if (!character || !storage) return;
  character->FaceToward(target->transform().position());
  // The callback runs later, when either object may be gone, so it gets references to test rather
  // than raw pointers.
  engine::Ref<Character> who(character);
  engine::Ref<Storage> where(storage);
  character->WaitFor(kStoreSeconds, [who, where] {
    Character* c = who.get();
    if (!c) return;
    // The storage may have been removed during the wait: the load then stays with the character.
    if (Inventory* inventory = c->GetInventory(); inventory && where) inventory->Transfer(*where.get());
    // Runs whether or not anything was transferred, so a vanished storage does not leave the
    // character stuck in this action.
    c->StopAnimate();
    c->HideTools();
    StopAndStand(*c);
  });
}

}  // namespace Quarrow
