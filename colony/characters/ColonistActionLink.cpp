/*
 * Finds the link component on a character's object, passing a null character through as null.
 */
#include "colony/characters/ColonistActionLink.h"

#include "colony/characters/Character.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

ColonistActionLink* ColonistActionLink::Of(const Character* character) {
  return character ? character->GetComponent<ColonistActionLink>() : nullptr;
}

}  // namespace Quarrow
