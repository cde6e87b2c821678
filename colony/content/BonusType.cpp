/*
 * Decides whether a bonus counts: types must match first, then a query naming targets needs the
 * group on just one of them.
 */
#include "colony/content/BonusType.h"

#include "colony/content/CraftData.h"

namespace Quarrow {

bool BonusApplies(BonusType bonus, const GroupData* bonus_target, BonusType type, const GroupCarrier* target,
                  const CraftData* target_data) {
  if (bonus != type) return false;
  if (!target && !target_data) return true;
  if (target && target->HasGroup(bonus_target)) return true;
  return target_data && target_data->HasGroup(bonus_target);
}

}  // namespace Quarrow
