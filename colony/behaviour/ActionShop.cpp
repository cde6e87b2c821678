/*
 * Finds the target's Trader and hands the character over to it in one call at the start, with no
 * update or stop step.
 */
#include "colony/behaviour/ActionShop.h"

#include "colony/buildings/Trader.h"
#include "colony/characters/Character.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ActionShop, "ActionShop");

namespace {
// Null both for a missing target and for one without a Trader, so callers need one check.
Trader* TraderOf(Interactable* target) { return target ? target->GetComponent<Trader>() : nullptr; }
}  // namespace

bool ActionShop::CanDoAction(Character*, Interactable* target) { return TraderOf(target) != nullptr; }

void ActionShop::StartAction(Character* character, Interactable* target) {
  if (Trader* trader = TraderOf(target)) trader->OpenTrade(character);
}

}  // namespace Quarrow
