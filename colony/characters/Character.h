#pragma once
// The body of every walking being of the colony scene (colonists, traders and other non-player
// characters, enemies, animals). It walks over the ground toward a point or toward an interaction
// slot around a target, turns to face where it goes, carries one current order and a queue of
// further orders, runs the current action every frame, keeps temporary bonus effects, adds up
// every bonus that applies to it, and writes its position and rotation into its world-state
// record every frame. Path finding is its sibling CharacterPathfind.
//
// Every sibling is optional; a missing one disables only what depends on it: Selectable,
// Interactable, Destructible (its death runs OnDeath), Inventory (cargo bonus), UniqueID (the
// record), CharacterPathfind, CharacterColonistLink (the colonist), CharacterBonusSource
// (equipment, colonist), CharacterAttackLink, CharacterEquipLink, and CharacterAnimLink on a child.
//
// Guarantees beyond the plain rules:
//   - a character without a unique id reads and writes no world-state record, and Get("") finds
//     nothing;
//   - death (OnDeath, Kill, the Destructible's death) runs its listeners once;
//   - a wait's callback runs only while the order it was started under is still current; ending
//     or replacing that order ends the wait;
//   - the sums asked without a target are cached until a temporary effect or a source changes;
//   - the half-second slow updates of different characters are spread over the half second.
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "colony/characters/CharacterOrder.h"
#include "colony/content/BonusEffectData.h"
#include "colony/content/BonusType.h"
#include "colony/state/Dictionary.h"
#include "colony/state/SaveObjectRecords.h"
#include "colony/world/CharacterLink.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class ActionBasic;
class CharacterAnimLink;
class CharacterAttackLink;
class CharacterBonusSource;
class CharacterEquipLink;
class CharacterPathfind;
class CraftData;
class Destructible;
class GroupData;
class Interactable;
class Inventory;
class SaveData;
class Selectable;
class UniqueID;

class Character : public engine::Component, public CharacterLink {
 public:
  // ---- authored
  float move_speed = 10;            // units per second at speed factor 1
  float rotate_speed = 250;         // degrees per second at speed factor 1
  float front_detect_dist = 0.5f;   // length of the obstacle probe
  // Extra length of the ground probe; also the arrival distance without a pathfinder.
  float ground_detect_dist = 0.1f;
  engine::LayerMask ground_layer = 1u << 9;  // ground and obstacles
  engine::CallbackList<> onStartAction;
  engine::CallbackList<> onStopAction;
  engine::CallbackList<> onDeath;

  // ---- run time
  bool is_moving = false;
  glm::vec3 moving{0.0f};  // smoothed velocity
  glm::vec3 facing{0.0f, 0.0f, 1.0f};  // the direction turned toward
  std::optional<CharacterOrder> current_order;  // approach or action order being carried out
  std::shared_ptr<ActionBasic> next_action;     // started when the current target is reached
  glm::vec3 move_target{0.0f};      // the point walked to; own position when standing
  glm::vec3 last_target_pos{0.0f};  // last interaction position of the current target
  int action_target_pos = 0;        // interaction slot chosen around the target
  float action_progress = 0;        // 0 at every action start
  bool is_grounded = false;
  bool is_fronted = false;  // something in front while walking; false when not walking
  bool is_waiting = false;
  bool is_dead = false;  // never false again
  float update_timer = 0;  // seconds since the last slow update
  std::list<CharacterOrder> action_queue;  // front first
  Dictionary<BonusType, BonusEffectData> bonus_effects;  // at most one per type

  // Every live character, in creation order.
  static engine::PerWorld<std::vector<Character*>> character_list;

  // ---- orders (`target` may be none; `auto_` becomes the order's `automatic`)
  // Replaces everything the character does.
  void Order(const std::shared_ptr<ActionBasic>& action, Interactable* target, bool auto_);
  // Appends an action order; starts it at once when idle.
  void OrderNext(const std::shared_ptr<ActionBasic>& action, Interactable* target, bool auto_);
  // Does this now and resumes the interrupted order (walking back to it) afterwards.
  void OrderInterupt(const std::shared_ptr<ActionBasic>& action, Interactable* target, bool auto_);
  void OrderMoveTo(const glm::vec3& pos);
  // Appended; started by the frame update when idle, at the earliest on the next frame.
  void OrderMoveToNext(const glm::vec3& pos);
  // Walks to `pos` without touching the queue; drops the current order without stopping its action.
  void MoveTo(const glm::vec3& pos);
  // Walks to the free interaction slot of `target` nearest to the character (an approach order);
  // nothing for a missing or full target.
  void MoveToTarget(Interactable* target, bool auto_);
  // Orders the registered attack action on `target` when it can be done there.
  void AttackTarget(Interactable* target);
  void ExecuteOrder(const CharacterOrder& order);
  void ExecuteNextOrder();
  void InteractTarget(Interactable* target, bool auto_);
  void StartAction(const std::shared_ptr<ActionBasic>& action, Interactable* target, bool auto_);
  void StopAction();
  void StopMove();
  void Stop();
  void CancelOrders();
  // Removes every automatic order of the queue (the player's stay, in their order) and stops the
  // current order when it is automatic.
  void CancelAutoOrders();
  // The first action of the target's list that can be done on it.
  std::shared_ptr<ActionBasic> GetPriorityAction(Interactable* tselect);
  int CountQueuedOrders() const { return static_cast<int>(action_queue.size()); }
  const std::list<CharacterOrder>& GetActionQueue() const { return action_queue; }

  // ---- action support
  void RunActionTrigger(const std::string& trigger);
  void AddActionProgress(float value) { action_progress += value; }
  void SetActionProgress(float value) { action_progress = value; }
  float GetActionProgress() const { return action_progress; }
  // Ignored while a wait runs. Stops the walk and waits `duration` ÷ speed factor seconds of
  // scaled time (0 at a speed factor of 0.001 or less), then calls `callback` if the order the
  // wait began under is still current.
  void WaitFor(float duration, std::function<void()> callback);
  void Wait() { is_waiting = true; }
  void StopWait();
  // The horizontal direction to `pos` (zero for a point straight above or below).
  void FaceToward(const glm::vec3& pos);
  // Stored as given. While the facing is zero the character keeps its rotation.
  void SetFacing(const glm::vec3& dir) { facing = dir; }
  void ShowTool(const std::shared_ptr<GroupData>& tool);
  void HideTool(const std::shared_ptr<GroupData>& tool);
  void HideTools();
  void PlayAnim(const std::string& anim_id);
  void Animate(const std::string& anim_id, bool active);
  void StopAnimate();

  // ---- bonuses
  // Temporary effect + every CharacterBonusSource (equipment, then colonist).
  float GetBonusValue(BonusType type, Interactable* target = nullptr, const CraftData* itarget = nullptr);
  float GetBonusMult(BonusType type, Interactable* target = nullptr, const CraftData* itarget = nullptr) {
    return 1 + GetBonusValue(type, target, itarget);
  }
  // Kept when an effect of the type holds at least that value and that duration; else replaced.
  void SetTempBonusEffect(BonusType type, float value, float duration);
  void RemoveTempBonusEffect(BonusType type);
  float GetTempBonusEffectValue(BonusType type) const;
  float GetTempBonusEffectDuration(BonusType type) const;
  // A source's answers changed: drop this character's cached sums / every character's.
  void InvalidateBonuses() { bonus_cache_valid_ = 0; }
  static void InvalidateAllBonuses() { ++bonus_generation; }

  // ---- queries
  bool IsIdle() const { return !current_order && !is_moving; }
  bool IsMoving() const { return is_moving; }
  bool IsReallyMoving() const;
  bool IsWaiting() const { return is_waiting; }
  bool IsDead() const { return is_dead; }
  bool IsActive() const;
  bool IsGrounded() const { return is_grounded; }
  bool IsFronted() const { return is_fronted; }
  bool IsAutoAction() const { return current_order && current_order->automatic; }
  bool IsSleeping() const;
  bool IsAttackMode() const;
  bool IsFighting() const;
  bool IsAttackTargetInRange() const;
  bool IsCustomAnim() const;
  bool IsTargetUnreachable() const;
  bool HasMoveTarget() const { return current_order && current_order->IsApproachOrder(); }
  bool HasReachedTarget() const;
  glm::vec3 GetMoveTargetPos() const;
  const std::optional<CharacterOrder>& GetOrder() const { return current_order; }
  std::shared_ptr<ActionBasic> GetAction() const;
  std::shared_ptr<ActionBasic> GetCurrentAction() const { return GetAction(); }
  Interactable* GetTarget() const;
  Interactable* GetActionTarget() const { return GetTarget(); }
  Interactable* GetCurrentActionTarget() const { return GetTarget(); }
  int GetTargetPosIndex() const { return action_target_pos; }
  glm::vec3 GetLastTargetPos() const { return last_target_pos; }
  glm::vec3 GetMove() const { return moving; }
  glm::vec3 GetFacing() const { return facing; }
  // The unique id, or "".
  std::string UID() const;

  Selectable* GetSelectable() const;
  Interactable* GetInteractable() const;
  Destructible* GetDestructible() const;
  UniqueID* GetUniqueID() const;
  Inventory* GetInventory() const;
  CharacterPathfind* GetPathfind() const;
  // The sibling that implements CharacterColonistLink (the colonist), or none.
  engine::Component* GetColonist() const;
  CharacterAttackLink* GetAttack() const;
  CharacterEquipLink* GetEquip() const;
  CharacterAnimLink* GetAnim() const;

  // ---- registry
  static const std::vector<Character*>& GetAll() { return character_list; }
  // The first character with that unique id; none for "".
  static Character* Get(const std::string& uid);
  // The nearest other than `avoid` strictly closer than `range`; the earlier one wins a tie.
  static Character* GetNearest(const glm::vec3& pos, float range, const Character* avoid = nullptr);
  static std::vector<Character*> GetAllTargeting(const Interactable* select);
  static int CountTargetingTarget(const Interactable* target);

  // ---- persistence and death
  // Re-creates a saved plain character from its colonist definition (record `id`) at its place;
  // none when the definition is missing or the record is of another scene.
  static Character* Spawn(const std::string& uid, const std::shared_ptr<SaveCharacterData>& data);
  // Puts a character back at its record's place and rotation, facing forward, standing.
  void RestoreFromRecord(const SaveCharacterData& data);
  // Nothing once dead; else OnDeath, then the Selectable's kill after 1 second.
  void Kill();
  // Once: cancels the orders, marks the character dead, forgets its record and marks its id
  // removed, raises onDeath.
  void OnDeath();
  // The world-state record, held between frames; none without a unique id or world state.
  SaveCharacterData* Record();

  // ---- CharacterLink
  Character* AsCharacter() override { return this; }
  bool IsColonist() const override { return GetColonist() != nullptr; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnRemove() override;
  void OnUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("move_speed", &Character::move_speed);
    t.Field("rotate_speed", &Character::rotate_speed);
    t.Field("front_detect_dist", &Character::front_detect_dist);
    t.Field("ground_detect_dist", &Character::ground_detect_dist);
    t.Field("ground_layer", &Character::ground_layer);
    t.Field("onStartAction", &Character::onStartAction);
    t.Field("onStopAction", &Character::onStopAction);
    t.Field("onDeath", &Character::onDeath);
    t.Method("Kill", &Character::Kill);
    t.Method("StopMove", &Character::StopMove);
    t.Method("Stop", &Character::Stop);
    t.Method("CancelOrders", &Character::CancelOrders);
  }

 private:
  void UpdateMove();
  void UpdateRotation();
  void DetectGrounded();
  void DetectFronted();
  void UpdateCheckComplete();
  void UpdateBonus();
  void SlowUpdate();
  void SetCurrentOrder(std::optional<CharacterOrder> order);
  void ClearCurrentOrder() { SetCurrentOrder(std::nullopt); }
  void WriteRecord();
  void FindSiblings();
  float SumBonus(BonusType type, Interactable* target, const CraftData* itarget) const;
  engine::Routine WaitRoutine(float seconds, uint64_t serial, std::function<void()> callback);
  float SpeedFactor() const;

  engine::Ref<Selectable> select_;
  engine::Ref<Interactable> interact_;
  engine::Ref<Destructible> destruct_;
  engine::Ref<UniqueID> uid_;
  engine::Ref<Inventory> inventory_;
  engine::Ref<CharacterPathfind> pathfind_;
  engine::Ref<engine::Component> colonist_, attack_, equip_, anim_;
  std::vector<engine::Ref<engine::Component>> bonus_sources_;  // in ascending source order

  // The record handle: valid while the world state, its character map and the id are unchanged.
  std::shared_ptr<SaveCharacterData> record_;
  bool grounded_fresh_ = false;  // is_grounded was probed at grounded_at_ since the last slow update
  glm::vec3 grounded_at_{0.0f};
  std::shared_ptr<SaveData> record_save_;  // held so that its address is never another's
  int32_t record_version_ = -1;
  std::string record_uid_;

  // Serial of the current order: bumped whenever it is set or dropped, so a wait knows its order.
  uint64_t order_serial_ = 0;
  engine::RoutineId wait_routine_ = 0;
  bool wait_for_ = false;  // the running wait came from WaitFor (Wait alone has no callback)

  // Cached sums without target, by bonus type; valid while the bit is set and the generation holds.
  static inline engine::PerWorld<uint64_t> bonus_generation;
  mutable uint64_t bonus_cache_generation_ = 0;
  mutable uint32_t bonus_cache_valid_ = 0;  // one bit per cached type slot
  mutable float bonus_cache_[16] = {};
  bool death_raised_ = false;
  float frame_speed_ = 1;  // the colony's speed factor, read at the start of each update
  float frame_hours_ = 0;  // game hours per real second, likewise
  engine::CallbackToken death_token_ = 0;
};

}  // namespace Quarrow
