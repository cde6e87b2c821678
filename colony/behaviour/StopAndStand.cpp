/*
 * Ends the action first and the movement second.
 */
#include "colony/behaviour/StopAndStand.h"

#include "colony/characters/Character.h"

namespace Quarrow {

void StopAndStand(Character& character) {
  character.StopAction();
  character.StopMove();
}

}  // namespace Quarrow
