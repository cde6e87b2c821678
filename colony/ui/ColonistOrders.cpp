/*
 * Checks that a colonist can do an action without a target, then gives it as an interrupting
 * order.
 */
#include "colony/ui/ColonistOrders.h"

#include "colony/characters/Colonist.h"
#include "colony/content/ActionBasic.h"

namespace Quarrow {

bool OrderActionNow(Colonist* colonist, ActionBasic* action) {
  if (!colonist || !action || colonist->IsDead()) return false;
  Character* body = colonist->GetCharacter();
  if (!body || !action->CanDoAction(body, nullptr)) return false;
  // OrderInterupt is given a shared pointer, so an action that yields none is refused.
  const std::shared_ptr<ActionBasic> order = action->Self();
  if (!order) return false;
  colonist->OrderInterupt(order, nullptr);
  return true;
}

}  // namespace Quarrow
