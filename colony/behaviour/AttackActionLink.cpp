/*
 * Looks the link up among the components of the character's object, passing a null character
 * through as no link.
 */
#include "colony/behaviour/AttackActionLink.h"

#include "colony/characters/Character.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

AttackActionLink* AttackActionLink::Of(const Character* character) {
  return character ? character->GetComponent<AttackActionLink>() : nullptr;
}

}  // namespace Quarrow
