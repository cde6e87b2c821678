/*
 * Runs the life of a character: it joins the per-world list on creation, binds its sibling
 * components, and from then on a frame update drives the current order, movement and the saved
 * pose until death. Sibling handles are filled by FindSiblings, which runs again whenever parts
 * may have been added, and the queries answer from those handles and the current order. The frame
 * update advances the action first, then the body, then the queue, and hands slower work to a
 * half-second update. The world-state record is reached through a cached handle, which spawning,
 * restoring and death have to keep in step with the save.
 */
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

// Two steps at scene start: Spawn makes the objects from their records, then the first-frame step
// finds characters by id and applies the saved pose. A record with no live character under its id
// is passed over there.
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

// Slow updates of successive characters start this far apart, so that a crowd made in one frame
// spreads its half-second work over 16 phases. Counted per world, so a new game staggers its
// characters the same way whatever ran before it.
constexpr int kSlowPhases = 16;
constexpr float kSlowInterval = 0.5f;
// Held as a world resource; `next` stays in 0 to 15 and is the phase the next created character
// takes.
struct SlowPhaseCounter {
  int next = 0;
};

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
  // Taken by reference, so the advance below is kept for the next character. The fourth one made
  // gets phase 3 and starts its timer at 0.5 * 3 / 16 = 0.094 s, so its first slow update comes
  // about 0.41 s later; the seventeenth is back at phase 0.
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
  // A slot still held around the target is given back, or it would stay taken by a character that
  // is gone.
  if (current_order)
    if (Interactable* target = current_order->target.get()) target->ReleaseSlot(this);
  // The listener captures `this`, so it must not outlive the character on a Destructible that
  // does.
  if (Destructible* destruct = destruct_.get()) destruct->onDeath.Remove(death_token_);
}

// Binds the handles afresh from what the object carries now. It can be repeated at will: handles
// are reset, the source list is rebuilt, and a part that has gone leaves its handle empty.
void Character::FindSiblings() {
  engine::GameObject& object = gameObject();
  select_.Reset(object.GetComponent<Selectable>());
  interact_.Reset(object.GetComponent<Interactable>());
  // The death listener moves only when the Destructible is a different one. Without this test a
  // repeated call would add a second listener and lose the token of the first.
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
  // The links are interfaces, so they are found by casting each component. If several components
  // implement the same link, the last one is kept.
  for (const auto& component : object.components()) {
    if (!component) continue;
    if (dynamic_cast<CharacterColonistLink*>(component.get())) colonist_.Reset(component.get());
    if (dynamic_cast<CharacterAttackLink*>(component.get())) attack_.Reset(component.get());
    if (dynamic_cast<CharacterEquipLink*>(component.get())) equip_.Reset(component.get());
    if (auto* source = dynamic_cast<CharacterBonusSource*>(component.get()))
      sources.emplace_back(source->BonusSourceOrder(), component.get());
  }
  // Stable, so sources with equal order values stay in component order.
  std::stable_sort(sources.begin(), sources.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  bonus_sources_.clear();
  for (const auto& [order, component] : sources) bonus_sources_.emplace_back(component);
  anim_.Reset(nullptr);
  if (auto* anim = object.GetComponentInChildren<CharacterAnimLink>(true))
    anim_.Reset(dynamic_cast<engine::Component*>(anim));
  // The cached sums were made from the previous source list.
  InvalidateBonuses();
}

// ---- frame

float Character::SpeedFactor() const {
  const TheGame* game = TheGame::Get();
  return game ? game->GetSpeedMultiplier() : 1.0f;
}

void Character::OnUpdate() {
  const TheGame* game = TheGame::Get();
  // Nothing below runs while paused or dead: the record is not written and the slow-update timer
  // stands still.
  if ((game && game->IsPaused()) || is_dead) return;
  // Read once a frame: steering, turning and the effects' clock all use them.
  frame_speed_ = game ? game->GetSpeedMultiplier() : 1.0f;
  // Without a game object the character still moves at factor 1, but no game hours pass for its
  // effects.
  frame_hours_ = game ? game->GetGameTimeSpeed() : 0.0f;
  // Written before the movement below, so the record holds the pose the character had when this
  // update began.
  WriteRecord();

  if (current_order && current_order->action) {
    // A copy of the shared pointer: the action may end or replace the current order while it runs,
    // and must stay alive until its call returns.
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

  // Comes after the steps above, so if one of them left the character idle the next queued order
  // starts in this same frame.
  if (!current_order && !is_moving && !action_queue.empty()) ExecuteNextOrder();

  update_timer += engine::Time::deltaTime();
  if (update_timer > kSlowInterval) {
    // Reset to zero, not reduced by the interval, so the overshoot is dropped. With frames of 0.2
    // s the slow update runs every third frame, at 0.6 s.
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

// Returns the held record while save, map version and id all match, which spares a look-up per
// frame. Callers must accept null.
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
  // Read after the look-up, so that a version change caused by the look-up itself does not make
  // the new handle stale at once.
  record_version_ = save->characters.version();
  record_uid_ = id->uid;
  return record_.get();
}

void Character::SlowUpdate() {
  // Makes the ground be probed again even if the character has not moved, since what is under it
  // may have changed.
  grounded_fresh_ = false;
  if (current_order)
    if (Interactable* target = current_order->target.get()) {
      // A moving target is followed twice a second.
      move_target = target->GetInteractPosition(ground_layer, action_target_pos);
      last_target_pos = move_target;
    }
  // Also done without an order, so a plain walk to a point keeps its path up to date.
  if (CharacterPathfind* pathfind = pathfind_.get()) pathfind->UpdateMoveTo(move_target);
  if (Inventory* inventory = inventory_.get())
    // Rounded to nearest, halves to even (the default rounding mode).
    inventory->SetCargoBonus(static_cast<int>(std::nearbyint(GetBonusValue(BonusType::InventorySize))));
}

// ---- queries

bool Character::IsReallyMoving() const { return is_moving && !is_waiting && glm::length(moving) > 0.1f; }

bool Character::IsActive() const { return !is_dead && gameObject().activeInHierarchy(); }

bool Character::IsSleeping() const {
  return current_order && current_order->action && current_order->action->IsSleepAction();
}

// The action waiting to start counts too, so a character still walking up to its victim is already
// in attack mode.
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
  // With a target, its use range plus a small margin is close enough; a bare point allows 1 unit.
  return pathfind->IsTargetUnreachable(target ? target->use_range + 0.01f : 1.0f);
}

bool Character::HasReachedTarget() const {
  const CharacterPathfind* pathfind = pathfind_.get();
  const float reach = pathfind ? pathfind->path_threshold : ground_detect_dist;
  return glm::distance(GetMoveTargetPos(), transform().position()) < reach;
}

// When the path is forced onto the navigation mesh, arrival is measured against the end the
// pathfinder worked out, because the requested point itself may lie off the mesh.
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
// Falls back to a fresh search while the handle is empty, so an id added after the last
// FindSiblings is still found.
UniqueID* Character::GetUniqueID() const { return uid_ ? uid_.get() : GetComponent<UniqueID>(); }
Inventory* Character::GetInventory() const { return inventory_.get(); }
CharacterPathfind* Character::GetPathfind() const { return pathfind_.get(); }
engine::Component* Character::GetColonist() const {
  if (engine::Component* colonist = colonist_.get()) return colonist;
  // Looked for again: the colonist part may be added after the character was made.
  return dynamic_cast<engine::Component*>(GetComponent<CharacterColonistLink>());
}
// The handles are stored as plain components and cast across to their interface here; an empty
// handle gives null.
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
  // Starting at `range` makes one comparison serve as both limit and best so far. Dead characters
  // still in the list are considered as well.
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
  // Needed because an idle character's target is null: a null argument would otherwise match all
  // of them.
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
  // The scene and pose come from the record looked up in the save; the one passed in supplies the
  // definition's id.
  if (!kind || record->scene != SceneNav::GetCurrentScene() || kind->template_.empty()) return nullptr;
  engine::GameObject* object = world->Instantiate(kind->template_, record->pos.ToVector(), record->rot.ToRotation());
  if (!object) return nullptr;
  UniqueID* id = object->GetComponent<UniqueID>();
  if (!id) id = object->AddComponent<UniqueID>();
  // The id must be set before FindSiblings and before the first-frame restore, which finds the
  // character by it.
  id->SetUID(uid);
  Character* character = object->GetComponent<Character>();
  if (character) character->FindSiblings();
  return character;
}

void Character::RestoreFromRecord(const SaveCharacterData& data) {
  transform().SetPosition(data.pos.ToVector());
  transform().SetRotation(data.rot.ToRotation());
  // Facing follows the restored rotation; otherwise the character would turn back toward its
  // earlier facing.
  facing = transform().forward();
  // Done after the move, so the point it stands at is the restored place and it does not walk back
  // to the old one.
  StopMove();
}

void Character::Kill() {
  if (is_dead) return;
  // Runs before the object is removed, while its siblings can still be reached. One removal route
  // is then taken: the Selectable's, else the Destructible's, else destroying the object after 1
  // second.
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
  // Raised before anything else, so a call that comes back here while the orders are being
  // cancelled returns at once.
  death_raised_ = true;
  CancelOrders();
  StopMove();
  is_dead = true;
  const std::string uid = UID();
  if (SaveData* save = SaveData::Get(); save && !uid.empty()) {
    save->RemoveCharacter(uid);
    save->RemoveObject(uid);
  }
  // Lets go of the removed record, which this handle would otherwise keep alive.
  record_.reset();
  // Last, so listeners find the character already dead, its orders cancelled and its record
  // removed.
  onDeath.Invoke();
}

}  // namespace Quarrow
