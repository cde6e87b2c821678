/*
 * Answers the equipment question by asking the ToolCarrier components on the character's object in
 * turn, stopping at the first that has the group.
 */
#include "colony/buildings/ToolCarrier.h"

#include "colony/world/CharacterLink.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

bool ToolCarrier::Carries(Character* character, const GroupData& group) {
  engine::GameObject* object = character ? CharacterLink::ObjectOf(character) : nullptr;
  if (!object) return false;
  for (ToolCarrier* carrier : object->GetComponents<ToolCarrier>())
    if (carrier->HasEquipmentOf(group)) return true;
  return false;
}

}  // namespace Quarrow
