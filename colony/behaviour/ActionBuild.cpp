/*
 * Turns a worker's time into progress on a construction site. Starting settles the cost and puts
 * the builder in pose, updating adds work, and the update that completes the site also decides
 * what the builder does next. Cost and progress are kept by the site, so a builder can leave and
 * another can carry on from the same point.
 */
#include "colony/behaviour/ActionBuild.h"

#include "colony/behaviour/ActionFactory.h"
#include "colony/behaviour/ActionGather.h"
#include "colony/behaviour/StopAndStand.h"
#include "colony/buildings/Construction.h"
#include "colony/buildings/Factory.h"
#include "colony/buildings/GatherBuilding.h"
#include "colony/characters/Character.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ActionBuild, "ActionBuild");

namespace {
Construction* ConstructionOf(Interactable* target) {
  return target ? target->GetComponent<Construction>() : nullptr;
}
}  // namespace

bool ActionBuild::CanDoAction(Character*, Interactable* target) {
  const Construction* site = ConstructionOf(target);
  // A paid site passes even when the stock is now empty; an unpaid one needs its cost to be
  // available at this moment.
  return site && site->IsConstructing() && (site->CanPayBuildCost() || site->HasPaidCost());
}

void ActionBuild::StartAction(Character* character, Interactable* target) {
  Construction* site = ConstructionOf(target);
  if (!character || !site) return;
  if (!site->HasPaidCost()) site->PayBuildCost();
  // Asked again because the payment can fail; the builder then takes up neither tool nor
  // animation.
  if (!site->HasPaidCost()) return;
  character->HideTools();
  character->Animate(build_anim, true);
  character->ShowTool(build_tool);
  character->FaceToward(target->transform().position());
}

void ActionBuild::UpdateAction(Character* character, Interactable* target) {
  Construction* site = ConstructionOf(target);
  if (!character || !site) return;
  // Progress is counted in game hours: a frame of 0.02 s at 0.1 game hours per second with a bonus
  // of 0.5 adds 0.02 * 0.1 * 1.5 = 0.003.
  site->AddProgress(engine::Time::deltaTime() * GameHoursPerSecond() *
                    (1 + character->GetBonusValue(BonusType::BuildSpeed, target, nullptr)));
  if (!site->IsCompleted()) return;
  // A work's order (automatic) ends here; only the player's order goes on into the new building.
  const bool automatic = character->IsAutoAction();
  // The automatic flag belongs to the order that ends here, so it has to be read before this call.
  StopAndStand(*character);
  if (automatic) return;
  engine::Ref<Interactable> building(target);
  // Orders already queued go first: with one waiting, the builder is not put to work in the new
  // building.
  if (auto gather = Get<ActionGather>(); gather && site->GetComponent<GatherBuilding>() &&
                                         character->CountQueuedOrders() == 0)
    character->Order(gather, building.get(), false);
  Factory* factory = building ? building->GetComponent<Factory>() : nullptr;
  // The queue is counted afresh, since the gather order may just have been given.
  if (auto work = Get<ActionFactory>(); work && factory && character->CountQueuedOrders() == 0)
    character->Order(work, factory->GetInteractable(), false);
}

void ActionBuild::StopAction(Character* character, Interactable*) {
  if (!character) return;
  character->StopAnimate();
  character->HideTools();
}

}  // namespace Quarrow
