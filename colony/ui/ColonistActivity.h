#pragma once
// What a colonist is doing, in the player's words, for the colonist panel's and the work
// overview's status line: "Walking to Storage" while it walks to a target, "Gathering wood",
// "Building Workshop", "Storing goods", "Eating", "Sleeping" … once it acts there, "Walking"
// on a plain move; nothing while it stands idle (the idle reason says why). The low needs'
// texts follow it.
#include <string>

namespace Quarrow {

class ActionBasic;
class Character;
class Colonist;
class Interactable;

std::string ActivityText(const Character& character);
// The same from the parts of an order: its action and target (either may be none), whether there
// is an order at all, and whether the character is walking.
std::string ActivityText(const ActionBasic* action, const Interactable* target, bool has_order, bool walking);
// The activity, then the low needs' texts, joined by ", ".
std::string ColonistStatusLine(const Colonist& colonist);
// What the player calls a target: its building's or resource's kind, else its definition's
// title, else its object's name.
std::string TargetName(const Interactable& target);

}  // namespace Quarrow
