#pragma once
// One order of a character's queue as the world state keeps it.
#include <string>

#include "colony/state/Vector3Data.h"

namespace Quarrow {

struct SaveCharacterOrder {
  std::string action;  // action id; "" when the order had none
  std::string target;  // unique id of the target; "" when none
  Vector3Data tpos;    // the order's position
  bool auto_ = false;  // given by a work, not by the player (stored as "auto")

  bool operator==(const SaveCharacterOrder&) const = default;
};

}  // namespace Quarrow
