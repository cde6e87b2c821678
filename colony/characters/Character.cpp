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

ENGINE_REGISTER_TYPE(Character, "Character");

engine::PerWorld<std::vector<Character*>> Character::character_list;

QUARROW_COLONY_KIND(Character) {
  ColonyKinds::AddDefault(ColonyKinds::Respawn<SaveCharacterData>(
      "characters", StartOrder::kCharacters, [](SaveData& save) { return &save.characters; },
      [](const std::string& uid, const std::shared_ptr<SaveCharacterData>& record) -> engine::GameObject* {
        Character* character = Character::Spawn(uid, record);
        return character ? &character->gameObject() : nullptr;
      }));
  // Every record, spawned or placed by the scene's author, puts its character back where it was.
  ColonyKinds::AddDefault(ColonyKinds::VisitAll<SaveCharacterData>(
      "restore characters", StartPhase::FirstFrame, StartOrder::kRestoreCharacters,
      [](SaveData& save) { return &save.characters; },
      [](const std::string& uid, SaveCharacterData& record) {
        if (Character* character = Character::Get(uid)) character->RestoreFromRecord(record);
      }));
}

namespace {

constexpr float kTiny = 0.00001f;
// Slow updates of successive characters start this far apart, so that a crowd made in one frame
// spreads its half-second work over 16 phases. Counted per world, so a new game staggers its
// characters the same way whatever ran before it.
constexpr int kSlowPhases = 16;
constexpr float kSlowInterval = 0.5f;
struct SlowPhaseCounter {
  int next = 0;
};

// The no-target sums are cached by slot; other types are summed every time.
int BonusSlot(BonusType type) {
  switch (type) {
    case BonusType::AttackValue: return 0;
    case BonusType::AttackPercent: return 1;
    case BonusType::ArmorValue: return 2;
    case BonusType::ArmorPercent: return 3;
    case BonusType::AttackSpeed: return 4;
    case BonusType::MoveSpeed: return 5;
    case BonusType::GatherSpeed: return 6;
    case BonusType::FactorySpeed: return 7;
    case BonusType::BuildSpeed: return 8;
    case BonusType::ColonySize: return 9;
    case BonusType::InventorySize: return 10;
    default: return -1;
  }
}

}  // namespace

// ---- lifecycle

void Character::OnCreate() {
  character_list.push_back(this);
  // Known to the world objects from the start: the first look-up of a character would walk them all.
  CharacterLink::CharacterOf(gameObject());
  FindSiblings();
  move_target = transform().position();
  last_target_pos = move_target;
  facing = transform().forward();
  int& next_slow_phase = gameObject().world().Resource<SlowPhaseCounter>().next;
  update_timer = kSlowInterval * static_cast<float>(next_slow_phase) / kSlowPhases;
  next_slow_phase = (next_slow_phase + 1) % kSlowPhases;
}

void Character::OnFirstFrame() {
  // Siblings added after the creation step (a unique id given by the code that made the object).
  FindSiblings();
}

void Character::OnRemove() {
  std::erase(character_list.value(), this);
  if (current_order)
    if (Interactable* target = current_order->target.get()) target->ReleaseSlot(this);
  if (Destructible* destruct = destruct_.get()) destruct->onDeath.Remove(death_token_);
}

void Character::FindSiblings() {
  engine::GameObject& object = gameObject();
  select_.Reset(object.GetComponent<Selectable>());
  interact_.Reset(object.GetComponent<Interactable>());
  if (Destructible* destruct = object.GetComponent<Destructible>(); destruct != destruct_.get()) {
    if (Destructible* old = destruct_.get()) old->onDeath.Remove(death_token_);
    destruct_.Reset(destruct);
    if (destruct) death_token_ = destruct->onDeath.Add([this] { OnDeath(); }, this);
  }
  uid_.Reset(object.GetComponent<UniqueID>());
  inventory_.Reset(object.GetComponent<Inventory>());
  pathfind_.Reset(object.GetComponent<CharacterPathfind>());
  colonist_.Reset(nullptr);
  attack_.Reset(nullptr);
  equip_.Reset(nullptr);
  std::vector<std::pair<int, engine::Component*>> sources;
  for (const auto& component : object.components()) {
    if (!component) continue;
    if (dynamic_cast<CharacterColonistLink*>(component.get())) colonist_.Reset(component.get());
    if (dynamic_cast<CharacterAttackLink*>(component.get())) attack_.Reset(component.get());
    if (dynamic_cast<CharacterEquipLink*>(component.get())) equip_.Reset(component.get());
    if (auto* source = dynamic_cast<CharacterBonusSource*>(component.get()))
      sources.emplace_back(source->BonusSourceOrder(), component.get());
  }
  std::stable_sort(sources.begin(), sources.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  bonus_sources_.clear();
  for (const auto& [order, component] : sources) bonus_sources_.emplace_back(component);
  anim_.Reset(nullptr);
  if (auto* anim = object.GetComponentInChildren<CharacterAnimLink>(true))
    anim_.Reset(dynamic_cast<engine::Component*>(anim));
  InvalidateBonuses();
}

// ---- frame

float Character::SpeedFactor() const {
  const TheGame* game = TheGame::Get();
  return game ? game->GetSpeedMultiplier() : 1.0f;
}

void Character::OnUpdate() {
  const TheGame* game = TheGame::Get();
  if ((game && game->IsPaused()) || is_dead) return;
  // Read once a frame: steering, turning and the effects' clock all use them.
  frame_speed_ = game ? game->GetSpeedMultiplier() : 1.0f;
  frame_hours_ = game ? game->GetGameTimeSpeed() : 0.0f;
  WriteRecord();

  if (current_order && current_order->action) {
    const std::shared_ptr<ActionBasic> action = current_order->action;
    Interactable* target = current_order->target.get();
    if (action->CanDoAction(this, target)) {
      action->UpdateAction(this, target);
    } else {
      StopAction();
      StopMove();
    }
  }

  UpdateMove();
  UpdateRotation();
  DetectGrounded();
  DetectFronted();
  UpdateCheckComplete();
  UpdateBonus();

  if (!current_order && !is_moving && !action_queue.empty()) ExecuteNextOrder();

  update_timer += engine::Time::deltaTime();
  if (update_timer > kSlowInterval) {
    update_timer = 0;
    SlowUpdate();
  }
}

void Character::WriteRecord() {
  if (SaveCharacterData* record = Record()) {
    record->pos = Vector3Data(transform().position());
    record->rot = QuaternionData(transform().rotation());
  }
}

SaveCharacterData* Character::Record() {
  const UniqueID* id = GetUniqueID();
  // Characters without an id would all share the record under "".
  if (!id || id->uid.empty()) return nullptr;
  SaveData* save = SaveData::Get();
  if (!save) return nullptr;
  if (record_ && record_save_.get() == save && record_version_ == save->characters.version() &&
      record_uid_ == id->uid)
    return record_.get();
  record_ = save->GetCharacter(id->uid);
  record_save_ = SaveData::GetShared();
  record_version_ = save->characters.version();
  record_uid_ = id->uid;
  return record_.get();
}

void Character::UpdateMove() {
  if (!is_moving || is_waiting) return;
  CharacterPathfind* pathfind = pathfind_.get();
  if (pathfind && pathfind->force_navmesh && !pathfind->HasPath()) return;

  const float dt = engine::Time::deltaTime();
  const float f = frame_speed_ * (1 + GetBonusValue(BonusType::MoveSpeed));
  const glm::vec3 pos = transform().position();
  const glm::vec3 steer = pathfind && pathfind->HasPath() ? pathfind->move_target_next : move_target;
  glm::vec3 v(0.0f);
  const glm::vec3 d = steer - pos;
  const float dist = glm::length(d);
  // Within 1 unit of the steering point the wanted speed falls in proportion.
  if (dist > kTiny) v = (d / dist) * std::min(dist, 1.0f) * move_speed * f;

  glm::vec3 ground;
  if (PhysicsTool::FindGroundPosition(pos, ground_layer, ground, 999.0f)) {
    const glm::vec3 g = ground - pos;
    const float gdist = glm::length(g);
    if (gdist > kTiny) v += (g / gdist) * std::min(gdist, 1.0f) * move_speed * f;
  }

  const float t = std::clamp(10.0f * dt, 0.0f, 1.0f);
  moving += (v - moving) * t;
  transform().SetPosition(pos + moving * dt);

  const float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
  if (horizontal > 0.1f) facing = glm::vec3(v.x, 0.0f, v.z) / horizontal;
}

void Character::UpdateRotation() {
  // No direction to turn to: keep the rotation rather than look along a made-up axis.
  const float len = glm::length(facing);
  if (len <= kTiny) return;
  const glm::quat current = transform().rotation();
  const glm::quat wanted = glm::quatLookAtLH(facing / len, glm::vec3(0, 1, 0));
  const float dot = std::fabs(glm::dot(current, wanted));
  const float angle = glm::degrees(2.0f * std::acos(std::min(dot, 1.0f)));
  if (dot > 0.999999f || angle == 0.0f) {
    // Standing still facing its way: no write, so the object is not listed as moved every frame.
    if (current != wanted) transform().SetRotation(wanted);
    return;
  }
  const float step = rotate_speed * frame_speed_ * (1 + GetBonusValue(BonusType::MoveSpeed)) *
                     engine::Time::deltaTime();
  transform().SetRotation(glm::slerp(current, wanted, std::min(step / angle, 1.0f)));
}

void Character::DetectGrounded() {
  // Standing still, the answer stands; the slow update asks again in case the ground changed.
  const glm::vec3 pos = transform().position();
  if (grounded_fresh_ && pos == grounded_at_) return;
  grounded_fresh_ = true;
  grounded_at_ = pos;
  engine::RaycastHit hit;
  is_grounded = PhysicsTool::RaycastCollisionLayer(pos + glm::vec3(0, 0.1f, 0),
                                                   glm::vec3(0, -(ground_detect_dist + 0.1f), 0), ground_layer, hit);
}

void Character::DetectFronted() {
  // Only a walk is stopped by what is in front.
  const float len = glm::length(facing);
  if (!is_moving || is_waiting || len <= kTiny) {
    is_fronted = false;
    return;
  }
  const glm::vec3 from = transform().position() + glm::vec3(0, 1, 0);
  engine::RaycastHit hit;
  is_fronted = PhysicsTool::RaycastCollisionLayer(from, facing / len * front_detect_dist, ground_layer, hit);
}

void Character::UpdateCheckComplete() {
  if (!is_moving || is_waiting) return;
  if (HasMoveTarget() && current_order->IsTargetGone()) {
    StopMove();
  } else if (HasMoveTarget() && HasReachedTarget()) {
    const CharacterOrder order = *current_order;
    InteractTarget(order.target.get(), order.automatic);
  } else if (!HasMoveTarget() && HasReachedTarget()) {
    StopMove();
  } else if (IsAttackTargetInRange()) {
    const CharacterOrder order = *current_order;
    InteractTarget(order.target.get(), order.automatic);
  } else if (is_fronted) {
    StopAction();
    StopMove();
  }
  CharacterPathfind* pathfind = pathfind_.get();
  if (is_moving && pathfind && pathfind->force_navmesh && pathfind->HasFailed()) {
    StopAction();
    StopMove();
  }
}

void Character::UpdateBonus() {
  if (bonus_effects.empty()) return;
  const float hours = frame_hours_ * engine::Time::deltaTime();
  std::vector<BonusType> expired;
  for (auto& [type, effect] : bonus_effects) {
    // Counted on the frame its time runs out, gone from the next.
    if (effect.duration <= 0) expired.push_back(type);
    effect.duration -= hours;
  }
  for (BonusType type : expired) bonus_effects.Remove(type);
  if (!expired.empty()) InvalidateBonuses();
}

void Character::SlowUpdate() {
  grounded_fresh_ = false;
  if (current_order)
    if (Interactable* target = current_order->target.get()) {
      // A moving target is followed twice a second.
      move_target = target->GetInteractPosition(ground_layer, action_target_pos);
      last_target_pos = move_target;
    }
  if (CharacterPathfind* pathfind = pathfind_.get()) pathfind->UpdateMoveTo(move_target);
  if (Inventory* inventory = inventory_.get())
    // Rounded to nearest, halves to even (the default rounding mode).
    inventory->SetCargoBonus(static_cast<int>(std::nearbyint(GetBonusValue(BonusType::InventorySize))));
}

// ---- orders

namespace {
glm::vec3 OrderPos(Interactable* target, const glm::vec3& own) {
  return target ? target->transform().position() : own;
}
}  // namespace

void Character::SetCurrentOrder(std::optional<CharacterOrder> order) {
  Interactable* old_target = current_order ? current_order->target.get() : nullptr;
  Interactable* new_target = order ? order->target.get() : nullptr;
  if (old_target && old_target != new_target) old_target->ReleaseSlot(this);
  current_order = std::move(order);
  ++order_serial_;
  if (new_target) new_target->ClaimSlot(this, action_target_pos);
  // A wait belongs to the order it began under.
  if (wait_for_) {
    if (wait_routine_) StopRoutine(wait_routine_);
    wait_routine_ = 0;
    wait_for_ = false;
    is_waiting = false;
  }
}

void Character::Order(const std::shared_ptr<ActionBasic>& action, Interactable* target, bool auto_) {
  CancelOrders();
  ExecuteOrder(CharacterOrder(action, target, OrderPos(target, transform().position()), auto_));
}

void Character::OrderNext(const std::shared_ptr<ActionBasic>& action, Interactable* target, bool auto_) {
  action_queue.emplace_back(action, target, OrderPos(target, transform().position()), auto_);
  if (!current_order && !is_moving) ExecuteNextOrder();
}

void Character::OrderInterupt(const std::shared_ptr<ActionBasic>& action, Interactable* target, bool auto_) {
  if (current_order) {
    CharacterOrder resumed = *current_order;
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

void Character::OrderMoveToNext(const glm::vec3& pos) { action_queue.emplace_back(pos); }

void Character::ExecuteNextOrder() {
  while (!action_queue.empty()) {
    CharacterOrder order = std::move(action_queue.front());
    action_queue.pop_front();
    // Its target is gone (a resource used up): the order goes with it.
    if (order.IsTargetGone()) continue;
    Interactable* target = order.target.get();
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
    next_action = order.action;
    if (!target)
      InteractTarget(nullptr, order.automatic);
    else
      MoveToTarget(target, order.automatic);
  } else if (target) {
    MoveToTarget(target, order.automatic);
  }
}

void Character::MoveToTarget(Interactable* target, bool auto_) {
  if (!target) return;
  // Full when the others hold every slot; the character's own claim does not count against it.
  int others = 0;
  for (const Interactable::SlotClaim& claim : target->GetClaims())
    if (claim.character != this) ++others;
  if (others >= target->use_max) return;
  is_moving = true;
  action_target_pos = target->GetInteractPositionIndex(this, ground_layer);
  SetCurrentOrder(CharacterOrder(target, target->transform().position(), auto_));
  move_target = target->GetInteractPosition(ground_layer, action_target_pos);
  if (CharacterPathfind* pathfind = pathfind_.get()) pathfind->MoveTo(move_target);
}

void Character::MoveTo(const glm::vec3& pos) {
  is_moving = true;
  move_target = pos;
  ClearCurrentOrder();
  if (CharacterPathfind* pathfind = pathfind_.get()) pathfind->MoveTo(pos);
}

void Character::AttackTarget(Interactable* target) {
  for (const std::shared_ptr<ActionBasic>& action : ActionBasic::list)
    if (action && action->IsAttackAction()) {
      if (action->CanDoAction(this, target)) Order(action, target, false);
      return;
    }
}

void Character::InteractTarget(Interactable* target, bool auto_) {
  StopMove();
  if (target) target->Interact(this);
  if (!next_action) next_action = GetPriorityAction(target);
  if (next_action) StartAction(next_action, target, auto_);
}

void Character::StartAction(const std::shared_ptr<ActionBasic>& action, Interactable* target, bool auto_) {
  if (!action || !action->CanDoAction(this, target)) return;
  const std::shared_ptr<ActionBasic> keep = action;  // `action` may be next_action, cleared below
  SetCurrentOrder(CharacterOrder(keep, target, OrderPos(target, transform().position()), auto_));
  next_action = nullptr;
  action_progress = 0;
  keep->StartAction(this, target);
  onStartAction.Invoke();
}

void Character::StopAction() {
  if (next_action) StopMove();
  const uint64_t serial = order_serial_;
  if (current_order && current_order->action) {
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
  action_queue.clear();
  StopAction();
}

void Character::CancelAutoOrders() {
  action_queue.remove_if([](const CharacterOrder& order) { return order.automatic; });
  if (current_order && current_order->automatic) StopAction();
}

std::shared_ptr<ActionBasic> Character::GetPriorityAction(Interactable* tselect) {
  if (!tselect) return nullptr;
  for (const std::shared_ptr<ActionBasic>& action : tselect->actions)
    if (action && action->CanDoAction(this, tselect)) return action;
  return nullptr;
}

// ---- action support

void Character::RunActionTrigger(const std::string& trigger) {
  if (current_order && current_order->action) {
    const CharacterOrder order = *current_order;
    order.action->TriggerAction(this, order.target.get(), trigger);
  }
}

void Character::WaitFor(float duration, std::function<void()> callback) {
  if (is_waiting) return;
  StopMove();
  // A wait that StopWait cut short is still counting: it never calls back now.
  if (wait_routine_) StopRoutine(wait_routine_);
  wait_routine_ = 0;
  const float speed = SpeedFactor();
  const float seconds = speed > 0.001f ? duration / speed : 0.0f;
  is_waiting = true;
  wait_for_ = true;
  wait_routine_ = StartRoutine(WaitRoutine(seconds, order_serial_, std::move(callback)));
  if (!wait_routine_ && wait_for_) {
    // Refused (the object is inactive): nothing would ever end the wait.
    wait_for_ = false;
    is_waiting = false;
  }
}

engine::Routine Character::WaitRoutine(float seconds, uint64_t serial, std::function<void()> callback) {
  co_await engine::WaitForSeconds(seconds);
  wait_routine_ = 0;
  const bool ours = wait_for_;
  wait_for_ = false;
  if (ours) is_waiting = false;
  // Only while the order the wait began under is still the current one.
  if (serial == order_serial_ && callback) callback();
}

void Character::StopWait() { is_waiting = false; }

void Character::FaceToward(const glm::vec3& pos) {
  glm::vec3 d = pos - transform().position();
  d.y = 0;
  const float len = glm::length(d);
  facing = len > kTiny ? d / len : glm::vec3(0.0f);
}

void Character::ShowTool(const std::shared_ptr<GroupData>& tool) {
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

// ---- bonuses

float Character::SumBonus(BonusType type, Interactable* target, const CraftData* itarget) const {
  float sum = 0;
  if (const BonusEffectData* effect = bonus_effects.Find(type)) sum = effect->value;
  for (const engine::Ref<engine::Component>& ref : bonus_sources_)
    if (auto* source = dynamic_cast<const CharacterBonusSource*>(ref.get()))
      source->AddCharacterBonus(sum, type, target, itarget);
  return sum;
}

float Character::GetBonusValue(BonusType type, Interactable* target, const CraftData* itarget) {
  const int slot = target || itarget ? -1 : BonusSlot(type);
  if (slot < 0) return SumBonus(type, target, itarget);
  if (bonus_cache_generation_ != bonus_generation) {
    bonus_cache_generation_ = bonus_generation;
    bonus_cache_valid_ = 0;
  }
  const uint32_t bit = 1u << slot;
  if (!(bonus_cache_valid_ & bit)) {
    bonus_cache_[slot] = SumBonus(type, nullptr, nullptr);
    bonus_cache_valid_ |= bit;
  }
  return bonus_cache_[slot];
}

void Character::SetTempBonusEffect(BonusType type, float value, float duration) {
  if (BonusEffectData* effect = bonus_effects.Find(type)) {
    if (effect->value >= value && effect->duration >= duration) return;
    const bool same_value = effect->value == value;
    *effect = BonusEffectData(type, value, duration);
    // An aura refreshing its duration every frame leaves the sums as they were.
    if (!same_value) InvalidateBonuses();
    return;
  }
  bonus_effects.Set(type, BonusEffectData(type, value, duration));
  InvalidateBonuses();
}

void Character::RemoveTempBonusEffect(BonusType type) {
  if (bonus_effects.Remove(type)) InvalidateBonuses();
}

float Character::GetTempBonusEffectValue(BonusType type) const {
  const BonusEffectData* effect = bonus_effects.Find(type);
  return effect ? effect->value : 0.0f;
}

float Character::GetTempBonusEffectDuration(BonusType type) const {
  const BonusEffectData* effect = bonus_effects.Find(type);
  return effect ? effect->duration : 0.0f;
}

// ---- queries

bool Character::IsReallyMoving() const { return is_moving && !is_waiting && glm::length(moving) > 0.1f; }

bool Character::IsActive() const { return !is_dead && gameObject().activeInHierarchy(); }

bool Character::IsSleeping() const {
  return current_order && current_order->action && current_order->action->IsSleepAction();
}

bool Character::IsAttackMode() const {
  return (next_action && next_action->IsAttackAction()) ||
         (current_order && current_order->action && current_order->action->IsAttackAction());
}

bool Character::IsFighting() const {
  const CharacterAttackLink* attack = GetAttack();
  return attack && attack->IsFighting();
}

bool Character::IsAttackTargetInRange() const {
  const CharacterAttackLink* attack = GetAttack();
  return attack && IsAttackMode() && current_order && attack->IsAttackTargetInRange(current_order->target.get());
}

bool Character::IsCustomAnim() const {
  const CharacterAnimLink* anim = GetAnim();
  return anim && anim->IsCustomAnim();
}

bool Character::IsTargetUnreachable() const {
  const CharacterPathfind* pathfind = pathfind_.get();
  if (!pathfind) return false;
  const Interactable* target = GetTarget();
  return pathfind->IsTargetUnreachable(target ? target->use_range + 0.01f : 1.0f);
}

bool Character::HasReachedTarget() const {
  const CharacterPathfind* pathfind = pathfind_.get();
  const float reach = pathfind ? pathfind->path_threshold : ground_detect_dist;
  return glm::distance(GetMoveTargetPos(), transform().position()) < reach;
}

glm::vec3 Character::GetMoveTargetPos() const {
  const CharacterPathfind* pathfind = pathfind_.get();
  if (pathfind && pathfind->force_navmesh && pathfind->HasPath()) return pathfind->path_target_calculated;
  return move_target;
}

std::shared_ptr<ActionBasic> Character::GetAction() const {
  return current_order ? current_order->action : nullptr;
}

Interactable* Character::GetTarget() const { return current_order ? current_order->target.get() : nullptr; }

std::string Character::UID() const {
  const UniqueID* id = GetUniqueID();
  return id ? id->uid : std::string();
}

Selectable* Character::GetSelectable() const { return select_.get(); }
Interactable* Character::GetInteractable() const { return interact_.get(); }
Destructible* Character::GetDestructible() const { return destruct_.get(); }
UniqueID* Character::GetUniqueID() const { return uid_ ? uid_.get() : GetComponent<UniqueID>(); }
Inventory* Character::GetInventory() const { return inventory_.get(); }
CharacterPathfind* Character::GetPathfind() const { return pathfind_.get(); }
engine::Component* Character::GetColonist() const {
  if (engine::Component* colonist = colonist_.get()) return colonist;
  // Looked for again: the colonist part may be added after the character was made.
  return dynamic_cast<engine::Component*>(GetComponent<CharacterColonistLink>());
}
CharacterAttackLink* Character::GetAttack() const { return dynamic_cast<CharacterAttackLink*>(attack_.get()); }
CharacterEquipLink* Character::GetEquip() const { return dynamic_cast<CharacterEquipLink*>(equip_.get()); }
CharacterAnimLink* Character::GetAnim() const { return dynamic_cast<CharacterAnimLink*>(anim_.get()); }

// ---- registry

Character* Character::Get(const std::string& uid) {
  // Every character without an id reads "": an empty id names none of them.
  if (uid.empty()) return nullptr;
  for (Character* character : character_list) {
    const UniqueID* id = character->GetUniqueID();
    if (id && id->uid == uid) return character;
  }
  return nullptr;
}

Character* Character::GetNearest(const glm::vec3& pos, float range, const Character* avoid) {
  Character* best = nullptr;
  float best_dist = range;
  for (Character* character : character_list) {
    if (character == avoid) continue;
    const float d = glm::distance(character->transform().position(), pos);
    if (d < best_dist) {
      best = character;
      best_dist = d;
    }
  }
  return best;
}

std::vector<Character*> Character::GetAllTargeting(const Interactable* select) {
  std::vector<Character*> out;
  if (!select) return out;
  for (Character* character : character_list)
    if (character->GetTarget() == select) out.push_back(character);
  return out;
}

int Character::CountTargetingTarget(const Interactable* target) {
  if (!target) return 0;
  int count = 0;
  for (Character* character : character_list)
    if (character->GetTarget() == target) ++count;
  return count;
}

// ---- persistence and death

Character* Character::Spawn(const std::string& uid, const std::shared_ptr<SaveCharacterData>& data) {
  engine::World* world = engine::World::CurrentOrNull();
  SaveData* save = SaveData::Get();
  if (uid.empty() || !world || !save || !data) return nullptr;
  std::shared_ptr<ColonistData> kind = ColonistData::Get(data->id);
  std::shared_ptr<SaveCharacterData> record = save->GetCharacter(uid);
  if (!kind || record->scene != SceneNav::GetCurrentScene() || kind->template_.empty()) return nullptr;
  engine::GameObject* object = world->Instantiate(kind->template_, record->pos.ToVector(), record->rot.ToRotation());
  if (!object) return nullptr;
  UniqueID* id = object->GetComponent<UniqueID>();
  if (!id) id = object->AddComponent<UniqueID>();
  id->SetUID(uid);
  Character* character = object->GetComponent<Character>();
  if (character) character->FindSiblings();
  return character;
}

void Character::RestoreFromRecord(const SaveCharacterData& data) {
  transform().SetPosition(data.pos.ToVector());
  transform().SetRotation(data.rot.ToRotation());
  facing = transform().forward();
  StopMove();
}

void Character::Kill() {
  if (is_dead) return;
  OnDeath();
  if (Selectable* select = select_.get()) {
    select->Kill(1.0f);
  } else if (Destructible* destruct = destruct_.get()) {
    destruct->Kill();
  } else {
    gameObject().world().Destroy(&gameObject(), 1.0f);
  }
}

void Character::OnDeath() {
  // Kill runs it and so does the Destructible's death that Kill leads to: listeners hear it once.
  if (death_raised_) return;
  death_raised_ = true;
  CancelOrders();
  StopMove();
  is_dead = true;
  const std::string uid = UID();
  if (SaveData* save = SaveData::Get(); save && !uid.empty()) {
    save->RemoveCharacter(uid);
    save->RemoveObject(uid);
  }
  record_.reset();
  onDeath.Invoke();
}

}  // namespace Quarrow
