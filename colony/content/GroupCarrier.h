#pragma once
// Anything that can be asked whether it carries a group: definitions (CraftData) and, in the
// world, selectable objects. Bonus targets and filters go through this.
#include "colony/content/GroupData.h"

namespace Quarrow {

class GroupCarrier {
 public:
  virtual ~GroupCarrier() = default;
  // True when `group` is none; otherwise whether the carrier has that very group.
  virtual bool HasGroup(const GroupData* group) const = 0;
};

}  // namespace Quarrow
