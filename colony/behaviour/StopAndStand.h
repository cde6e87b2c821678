#pragma once
// "Stop and stand", how an action ends its own order: the character's StopAction, then its
// StopMove. Here rather than on ActionBasic, which sits below the characters it is done to.
namespace Quarrow {

class Character;

void StopAndStand(Character& character);

}  // namespace Quarrow
