/*
 * Uses a consumable in two steps: the start plays the animation and sets the wait, and the item
 * leaves the global inventory only when the wait ends.
 */
#include "colony/behaviour/ActionUse.h"

#include "colony/behaviour/StopAndStand.h"
#include "colony/characters/Character.h"
#include "colony/characters/ColonistActionLink.h"
#include "colony/world/Inventory.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ActionUse, "ActionUse");

bool ActionUse::CanDoAction(Character* character, Interactable*) {
  const Inventory* global = Inventory::GetGlobal();
  return ColonistActionLink::Of(character) && global && global->HasItemGroup(item_group.get(), 1);
}

void ActionUse::StartAction(Character* character, Interactable*) {
  if (!character) return;
  character->PlayAnim(anim);
  // The callback keeps a Ref and its own copies, so it needs neither this action nor a character
  // that still exists.
  engine::Ref<Character> who(character);
  std::shared_ptr<GroupData> group = item_group;
  const AttributeType attribute = item_attribute;
  character->WaitFor(kUseSeconds, [who, group, attribute] {
    Character* c = who.get();
    if (!c) return;
    // Nothing was reserved during the wait, so colonist and inventory are looked up again; without
    // either the character still stops.
    ColonistActionLink* colonist = ColonistActionLink::Of(c);
    if (Inventory* global = Inventory::GetGlobal(); colonist && global) colonist->UseItem(*global, group.get(), attribute);
    StopAndStand(*c);
  });
}

}  // namespace Quarrow
