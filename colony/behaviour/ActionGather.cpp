/*
 * Harvests by filling a progress counter on the character and trading each full count for one unit
 * of the resource. An update ends in one of three ways: gathering goes on, the character leaves to
 * store its load, or it stands because no trip is possible. The trip is set up in one place,
 * shared by the update and by the stop of an exhausted resource. Progress and load live on the
 * character and the remaining amount on the resource, so this action holds nothing but its two
 * search radii.
 */
#include "colony/behaviour/ActionGather.h"

#include "colony/behaviour/ActionStore.h"
#include "colony/behaviour/StopAndStand.h"
#include "colony/buildings/Construction.h"
#include "colony/buildings/Gatherable.h"
#include "colony/buildings/Storage.h"
#include "colony/characters/Character.h"
#include "colony/characters/ColonistActionLink.h"
#include "colony/core/TheAudio.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ActionGather, "ActionGather");

namespace {
Gatherable* GatherableOf(Interactable* target) { return target ? target->GetComponent<Gatherable>() : nullptr; }
}  // namespace

bool ActionGather::CanDoAction(Character* character, Interactable* target) {
  Gatherable* gatherable = GatherableOf(target);
  return gatherable && character && character->GetInventory() && gatherable->CanHarvest(character);
}

void ActionGather::StartAction(Character* character, Interactable* target) {
  Gatherable* gatherable = GatherableOf(target);
  if (!character || !gatherable) return;
  character->HideTools();
  character->Animate(gatherable->harvest_anim, true);
  character->ShowTool(gatherable->harvest_tool);
  character->FaceToward(target->transform().position());
}

void ActionGather::UpdateAction(Character* character, Interactable* target) {
  Gatherable* gatherable = GatherableOf(target);
  Inventory* inventory = character ? character->GetInventory() : nullptr;
  if (!gatherable || !inventory) return;
  const float bonus = character->GetBonusValue(BonusType::GatherSpeed, gatherable->GetInteractable(),
                                               gatherable->GetItem().get());
  // For example, 0.02 s with a bonus of 0.5, 0.1 game hours per second and a harvest speed of 10
  // adds 0.02 * 1.5 * 0.1 * 10 = 0.03, so the 34th frame passes 1.
  character->AddActionProgress(engine::Time::deltaTime() * (1 + bonus) * GameHoursPerSecond() *
                               gatherable->harvest_speed);
  bool refused = false;
  if (character->GetActionProgress() > 1) {
    // Starts again from zero: an excess such as the 0.02 of 1.02 is dropped, and one frame yields
    // at most one unit however long it was.
    character->SetActionProgress(0);
    // Only what the inventory took leaves the resource: a unit it has no room for stays there.
    const std::shared_ptr<ItemData> unit = gatherable->GetHarvestItem();
    // The count before and after the call shows whether the unit was really accepted. A null unit
    // is neither taken nor refused.
    const int before = inventory->CountItem(unit.get());
    inventory->AddItem(unit.get(), 1);
    if (unit && inventory->CountItem(unit.get()) > before) {
      if (ColonistActionLink* colonist = ColonistActionLink::Of(character))
        colonist->AddXP(BonusType::GatherSpeed, 1, target, nullptr);
      // Experience is given before this, because it needs the target and the last unit can take
      // the resource away.
      gatherable->AddValue(-1);
    } else {
      // No room for this unit although the inventory is not at its limit (a unit larger than the
      // room left): as good as full, or the character would swing at the resource for ever.
      refused = unit != nullptr;
    }
  }
  // The unit may have been the last: the resource can be gone from here on.
  if (gatherable->GetValue() > 0 && !inventory->IsMax() && !refused) return;
  // Reached when the resource is empty, the inventory full or the unit refused. Without a possible
  // trip the character stands instead of repeating the same swing.
  if (!FindReturnTarget(character, gatherable)) StopAndStand(*character);
}

bool ActionGather::FindReturnTarget(Character* character, Gatherable* gatherable) {
  if (!character) return false;
  // Animation and tools are put away even when the result is false, so a caller that gets false
  // finds the character out of its gathering pose.
  character->StopAnimate();
  character->HideTools();
  Inventory* inventory = character->GetInventory();
  const glm::vec3 pos = character->transform().position();
  // Both searches start from where the character stands, not from the resource's own position.
  Storage* storage = Storage::GetNearestActive(pos, storage_dist);
  auto store = Get<ActionStore>();
  if (!storage || !inventory || inventory->IsEmpty() || !store) return false;
  // Looked up before the interrupt: the store order may end this gather order.
  const std::shared_ptr<ItemData> item = gatherable ? gatherable->GetItem() : nullptr;
  Gatherable* next = item ? Gatherable::GetNearest(item.get(), pos, next_dist, gatherable) : nullptr;
  // The interrupt below can change the world before the next resource is used, so it is held by
  // reference and tested again.
  engine::Ref<Gatherable> next_ref(next);
  character->OrderInterupt(store, storage->GetInteractable(), false);
  // The limit keeps repeated trips from piling up orders: with 2 queued the next resource is still
  // added, with 3 it is not.
  if (next_ref && character->CountQueuedOrders() <= 2)
    character->OrderNext(Self(), next_ref->GetInteractable(), true);
  return true;
}

void ActionGather::TriggerAction(Character* character, Interactable* target, const std::string& trigger) {
  Gatherable* gatherable = GatherableOf(target);
  if (trigger != "hit" || !gatherable) return;
  if (TheAudio* audio = TheAudio::Get())
    audio->PlaySFX3D("harvest", gatherable->harvest_audio, target->transform().position(), 0.5f, 10, 40, false);
}

void ActionGather::StopAction(Character* character, Interactable* target) {
  if (!character) return;
  character->StopAnimate();
  character->HideTools();
  Gatherable* gatherable = GatherableOf(target);
  // A waiting order takes precedence over storing. The result is not needed: if no trip is
  // possible, nothing is ordered and the character has already been put at rest above.
  if (gatherable && gatherable->GetValue() <= 0 && character->CountQueuedOrders() == 0)
    FindReturnTarget(character, gatherable);
}

}  // namespace Quarrow
