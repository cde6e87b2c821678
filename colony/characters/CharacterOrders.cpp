// A character's orders and queue, and what its actions ask of it while they run.
#include "colony/characters/Character.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "colony/characters/CharacterAnimLink.h"
#include "colony/characters/CharacterAttackLink.h"
#include "colony/characters/CharacterBonusSource.h"
#include "colony/characters/CharacterColonistLink.h"
#include "colony/characters/CharacterEquipLink.h"
#include "colony/characters/CharacterPathfind.h"
#include "colony/combat/Destructible.h"
#include "colony/content/ActionBasic.h"
#include "colony/content/ColonistData.h"
#include "colony/core/ColonyKinds.h"
#include "colony/core/PhysicsTool.h"
#include "colony/core/SceneNav.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "colony/state/SaveData.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/RaycastHit.h"

namespace Quarrow {

namespace {
constexpr float kTiny = 0.00001f;
}  // namespace

// ---- orders

namespace {
glm::vec3 OrderPos(Interactable* target, const glm::vec3& own) {
  // Without a target the order records where the character stands.
  return target ? target->transform().position() : own;
}
}  // namespace

void Character::SetCurrentOrder(std::optional<CharacterOrder> order) {
  Interactable* old_target = current_order ? current_order->target.get() : nullptr;
  Interactable* new_target = order ? order->target.get() : nullptr;
  // The slot is kept when the target stays the same, as when an approach order turns into the
  // action order on arrival.
  if (old_target && old_target != new_target) old_target->ReleaseSlot(this);
  current_order = std::move(order);
  // Raised on every change, even to an equal order. StopAction and WaitRoutine compare it with an
  // earlier value to learn whether the order was replaced in between.
  ++order_serial_;
  // Claims the place held in action_target_pos, so a caller that picks a new place must store it
  // before calling this.
  if (new_target) new_target->ClaimSlot(this, action_target_pos);
  // A wait belongs to the order it began under.
  if (wait_for_) {
    // Only waits begun by WaitFor end here; is_waiting set any other way is left alone.
    if (wait_routine_) StopRoutine(wait_routine_);
    wait_routine_ = 0;
    wait_for_ = false;
    is_waiting = false;
  }
}

void Character::Order(const std::shared_ptr<ActionBasic>& action, Interactable* target, bool auto_) {
  // Clears the queue and stops the running action first, so the new order replaces everything.
  CancelOrders();
  ExecuteOrder(CharacterOrder(action, target, OrderPos(target, transform().position()), auto_));
}

void Character::OrderNext(const std::shared_ptr<ActionBasic>& action, Interactable* target, bool auto_) {
  action_queue.emplace_back(action, target, OrderPos(target, transform().position()), auto_);
  // A busy character just keeps the order queued; an idle one takes the front of the queue, which
  // may be an older order.
  if (!current_order && !is_moving) ExecuteNextOrder();
}

void Character::OrderInterupt(const std::shared_ptr<ActionBasic>& action, Interactable* target, bool auto_) {
  if (current_order) {
    CharacterOrder resumed = *current_order;
    // The queue ends up as the new order, then the resumed one, then the rest. The copy must be
    // made before StopAction, which clears the current order.
    resumed.pos = move_target;
    action_queue.push_front(std::move(resumed));
  }
  action_queue.emplace_front(action, target, OrderPos(target, transform().position()), auto_);
  StopAction();
  ExecuteNextOrder();
}

void Character::OrderMoveTo(const glm::vec3& pos) {
  CancelOrders();
  MoveTo(pos);
}

// Only appends; the walk begins when ExecuteNextOrder takes it from the queue.
void Character::OrderMoveToNext(const glm::vec3& pos) { action_queue.emplace_back(pos); }

void Character::ExecuteNextOrder() {
  while (!action_queue.empty()) {
    // Taken out before it runs, since running it may change the queue.
    CharacterOrder order = std::move(action_queue.front());
    action_queue.pop_front();
    // Its target is gone (a resource used up): the order goes with it.
    if (order.IsTargetGone()) continue;
    Interactable* target = order.target.get();
    // An order whose action cannot be done now becomes a walk to its target or position, without
    // storing that action for the arrival.
    if (order.action && order.action->CanDoAction(this, target))
      ExecuteOrder(order);
    else if (target)
      MoveToTarget(target, order.automatic);
    else
      MoveTo(order.pos);
    return;
  }
}

void Character::ExecuteOrder(const CharacterOrder& order) {
  if (order.IsTargetGone()) return;
  Interactable* target = order.target.get();
  if (order.action && order.action->CanDoAction(this, target)) {
    // next_action carries the action through the walk, since the approach order made by
    // MoveToTarget holds none. InteractTarget starts it on arrival, or at once when there is no
    // target.
    next_action = order.action;
    if (!target)
      InteractTarget(nullptr, order.automatic);
    else
      MoveToTarget(target, order.automatic);
  } else if (target) {
    // The action is not possible from here, but the character still goes to the target.
    MoveToTarget(target, order.automatic);
  }
}

void Character::MoveToTarget(Interactable* target, bool auto_) {
  if (!target) return;
  // Full when the others hold every slot; the character's own claim does not count against it.
  int others = 0;
  for (const Interactable::SlotClaim& claim : target->GetClaims())
    if (claim.character != this) ++others;
  // With use_max 2, one other claim plus the character's own gives others = 1 and the walk goes
  // ahead; two other claims refuse it and leave the current order as it was.
  if (others >= target->use_max) return;
  is_moving = true;
  // Must come before SetCurrentOrder, which claims this index on the target.
  action_target_pos = target->GetInteractPositionIndex(this, ground_layer);
  SetCurrentOrder(CharacterOrder(target, target->transform().position(), auto_));
  move_target = target->GetInteractPosition(ground_layer, action_target_pos);
  if (CharacterPathfind* pathfind = pathfind_.get()) pathfind->MoveTo(move_target);
}

void Character::MoveTo(const glm::vec3& pos) {
  is_moving = true;
  move_target = pos;
  // A plain walk has no current order: its destination lives only in move_target, and
  // UpdateCheckComplete ends it there.
  ClearCurrentOrder();
  if (CharacterPathfind* pathfind = pathfind_.get()) pathfind->MoveTo(pos);
}

void Character::AttackTarget(Interactable* target) {
  for (const std::shared_ptr<ActionBasic>& action : ActionBasic::list)
    if (action && action->IsAttackAction()) {
      if (action->CanDoAction(this, target)) Order(action, target, false);
      // The first attack action in the list decides; if it cannot be done, no other is tried.
      return;
    }
}

void Character::InteractTarget(Interactable* target, bool auto_) {
  // Ends the approach and drops its order, but leaves next_action, which is needed just below.
  StopMove();
  if (target) target->Interact(this);
  // An action chosen when the order was given wins over the target's own list.
  if (!next_action) next_action = GetPriorityAction(target);
  if (next_action) StartAction(next_action, target, auto_);
}

void Character::StartAction(const std::shared_ptr<ActionBasic>& action, Interactable* target, bool auto_) {
  if (!action || !action->CanDoAction(this, target)) return;
  const std::shared_ptr<ActionBasic> keep = action;  // `action` may be next_action, cleared below
  // The order and a zero progress are in place before the action's own StartAction runs, so
  // whatever that calls on the character already sees the new order.
  SetCurrentOrder(CharacterOrder(keep, target, OrderPos(target, transform().position()), auto_));
  next_action = nullptr;
  action_progress = 0;
  keep->StartAction(this, target);
  onStartAction.Invoke();
}

void Character::StopAction() {
  // A pending next_action means the character is still on its way to it, so the walk has to end
  // too.
  if (next_action) StopMove();
  // Read after StopMove, which may itself change the order. If the serial is 7 here and the
  // action's stop gives a new order, it becomes 8 and that order survives.
  const uint64_t serial = order_serial_;
  if (current_order && current_order->action) {
    // Copied because the action's stop may replace current_order during the call, and the copy
    // keeps the action alive until it returns.
    const CharacterOrder order = *current_order;
    order.action->StopAction(this, order.target.get());
  }
  // The action's own stop may have given the next order already (a trip to a storage): keep it.
  if (serial == order_serial_) {
    ClearCurrentOrder();
    next_action = nullptr;
  }
  onStopAction.Invoke();
}

void Character::StopMove() {
  is_moving = false;
  if (HasMoveTarget()) ClearCurrentOrder();
  // Resetting the destination and velocity keeps the next walk from starting with leftovers of
  // this one.
  move_target = transform().position();
  moving = glm::vec3(0.0f);
  if (CharacterPathfind* pathfind = pathfind_.get()) pathfind->Stop();
  if (CharacterAnimLink* anim = GetAnim()) anim->StopAnimate();
}

void Character::Stop() {
  StopAction();
  StopMove();
}

void Character::CancelOrders() {
  // The queue is emptied before StopAction, so an order that the action's stop adds is not wiped.
  action_queue.clear();
  StopAction();
}

void Character::CancelAutoOrders() {
  // Orders from the player stay queued in their old sequence.
  action_queue.remove_if([](const CharacterOrder& order) { return order.automatic; });
  if (current_order && current_order->automatic) StopAction();
}

std::shared_ptr<ActionBasic> Character::GetPriorityAction(Interactable* tselect) {
  if (!tselect) return nullptr;
  // The sequence of the target's action list is the priority: the first one that can be done wins.
  for (const std::shared_ptr<ActionBasic>& action : tselect->actions)
    if (action && action->CanDoAction(this, tselect)) return action;
  return nullptr;
}

// ---- action support

void Character::RunActionTrigger(const std::string& trigger) {
  // Triggers that arrive while no action is current, such as during an approach, are ignored.
  if (current_order && current_order->action) {
    const CharacterOrder order = *current_order;
    order.action->TriggerAction(this, order.target.get(), trigger);
  }
}

void Character::WaitFor(float duration, std::function<void()> callback) {
  // A second wait during a running one is dropped together with its callback.
  if (is_waiting) return;
  StopMove();
  // A wait that StopWait cut short is still counting: it never calls back now.
  if (wait_routine_) StopRoutine(wait_routine_);
  wait_routine_ = 0;
  const float speed = SpeedFactor();
  // A duration of 6 at speed 2 waits 3 seconds. A speed near zero gives no delay instead of a
  // division by almost nothing.
  const float seconds = speed > 0.001f ? duration / speed : 0.0f;
  is_waiting = true;
  wait_for_ = true;
  // The serial is read after StopMove above, which may have changed the order; an earlier value
  // would silence the callback.
  wait_routine_ = StartRoutine(WaitRoutine(seconds, order_serial_, std::move(callback)));
  if (!wait_routine_ && wait_for_) {
    // Refused (the object is inactive): nothing would ever end the wait.
    wait_for_ = false;
    is_waiting = false;
  }
}

engine::Routine Character::WaitRoutine(float seconds, uint64_t serial, std::function<void()> callback) {
  co_await engine::WaitForSeconds(seconds);
  // The handle and the flags are cleared before the callback, so that it can call WaitFor again
  // without being refused or stopping this very routine.
  wait_routine_ = 0;
  const bool ours = wait_for_;
  wait_for_ = false;
  if (ours) is_waiting = false;
  // Only while the order the wait began under is still the current one.
  if (serial == order_serial_ && callback) callback();
}

// Lets the character move again but leaves the routine counting; its callback still runs if the
// same order is current when the time is up.
void Character::StopWait() { is_waiting = false; }

void Character::FaceToward(const glm::vec3& pos) {
  glm::vec3 d = pos - transform().position();
  d.y = 0;
  const float len = glm::length(d);
  // A point straight above, below or at the character gives a zero facing, which UpdateRotation
  // and DetectFronted treat as no direction.
  facing = len > kTiny ? d / len : glm::vec3(0.0f);
}

void Character::ShowTool(const std::shared_ptr<GroupData>& tool) {
  // A character without an equipment component ignores tool requests; the animation calls below do
  // the same without an animation component.
  if (CharacterEquipLink* equip = GetEquip()) equip->ShowTool(tool);
}
void Character::HideTool(const std::shared_ptr<GroupData>& tool) {
  if (CharacterEquipLink* equip = GetEquip()) equip->HideTool(tool);
}
void Character::HideTools() {
  if (CharacterEquipLink* equip = GetEquip()) equip->HideTools();
}
void Character::PlayAnim(const std::string& anim_id) {
  if (CharacterAnimLink* anim = GetAnim()) anim->PlayAnim(anim_id);
}
void Character::Animate(const std::string& anim_id, bool active) {
  if (CharacterAnimLink* anim = GetAnim()) anim->Animate(anim_id, active);
}
void Character::StopAnimate() {
  if (CharacterAnimLink* anim = GetAnim()) anim->StopAnimate();
}

}  // namespace Quarrow
