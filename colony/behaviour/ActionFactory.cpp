/*
 * Keeps a worker producing at a factory and hauls the products away in full loads. Each update has
 * two independent halves: adding progress for the selected recipe, then checking whether the
 * factory's own inventory holds enough for a trip. A trip moves the goods to the worker first and
 * then interrupts the work with a store order.
 */
#include "colony/behaviour/ActionFactory.h"

#include "colony/behaviour/ActionStore.h"
#include "colony/behaviour/StopAndStand.h"
#include "colony/buildings/Construction.h"
#include "colony/buildings/Factory.h"
#include "colony/buildings/Storage.h"
#include "colony/characters/Character.h"
#include "colony/characters/ColonistActionLink.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ActionFactory, "ActionFactory");

namespace {
Factory* FactoryOf(Interactable* target) { return target ? target->GetComponent<Factory>() : nullptr; }
}  // namespace

bool ActionFactory::CanDoAction(Character* character, Interactable* target) {
  const Factory* factory = FactoryOf(target);
  return factory && factory->CanProduce() && character && character->GetInventory();
}

void ActionFactory::StartAction(Character* character, Interactable* target) {
  if (!character) return;
  if (target) character->FaceToward(target->transform().position());
  character->Animate(work_anim, true);
}

void ActionFactory::UpdateAction(Character* character, Interactable* target) {
  if (!character) return;
  Factory* factory = FactoryOf(target);
  if (!factory) {
    // With the factory gone nothing else in this update would end the order, so the worker is
    // stopped here.
    StopAndStand(*character);
    return;
  }
  // A factory that cannot produce adds no progress or experience, but the haul check below still
  // runs, so finished products are carried off.
  if (factory->GetSelected() && factory->CanProduce()) {
    // This is a rate per second, not the share of one frame: 0.1 game hours per second with a
    // bonus of 0.5 gives 0.15. The frame time enters separately, in the experience below.
    const float speed = GameHoursPerSecond() *
                        (1 + character->GetBonusValue(BonusType::FactorySpeed, target, factory->GetSelected().get()));
    factory->AddWorkerProgress(speed);
    if (ColonistActionLink* colonist = ColonistActionLink::Of(character))
      colonist->AddXP(BonusType::FactorySpeed, factory->GetProductionSpeed(speed) * engine::Time::deltaTime(),
                      target, nullptr);
  }
  Inventory* own = factory->GetInventory();
  Inventory* carried = character->GetInventory();
  // Products that go straight into the global inventory need no carrying.
  if (!own || !carried || own->UID() == Inventory::GetGlobalInventoryUID()) return;
  // The measure is the worker's whole capacity, not its free room: with a capacity of 10, a
  // factory holding 9 waits and one holding 10 starts a trip.
  if (own->GetCargo() < carried->GetCargoMax()) return;
  // Must precede the search for a storage, which sends nobody off with an empty inventory.
  own->Transfer(carried);
  FindReturnTarget(character, target);
}

void ActionFactory::FindReturnTarget(Character* character, Interactable*) {
  if (!character) return;
  character->StopAnimate();
  character->HideTools();
  const Inventory* inventory = character->GetInventory();
  Storage* storage = Storage::GetNearestActive(character->transform().position(), kStorageDist);
  auto store = Get<ActionStore>();
  if (!storage || !inventory || inventory->IsEmpty() || !store) {
    StopAndStand(*character);
    return;
  }
  character->OrderInterupt(store, storage->GetInteractable(), false);
}

void ActionFactory::StopAction(Character* character, Interactable*) {
  if (character) character->StopAnimate();
}

}  // namespace Quarrow
