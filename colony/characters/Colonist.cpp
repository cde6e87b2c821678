/*
 * Turns clicks and work assignments into orders on the colonist's Character, and ties its life to
 * the colony's lists, its manager and its save record. OnCreate caches the sibling components that
 * nearly everything else reads through, so the later methods test each handle and do nothing, or
 * return a neutral value, when one is absent. A right click passes through the selection test to
 * Interact or MoveTo, which end the work and hand an order to the Character; a work drives the
 * same Character through the AutoOrder methods and stays current. Every death ends in OnDeath,
 * whose died_ flag closes access to the record.
 */
#include "colony/characters/Colonist.h"

#include <algorithm>

#include "colony/buildings/BuildControls.h"
#include "colony/characters/Character.h"
#include "colony/characters/ColonistAttribute.h"
#include "colony/characters/ColonistManager.h"
#include "colony/content/ActionBasic.h"
#include "colony/content/CraftGroupData.h"
#include "colony/content/ItemData.h"
#include "colony/content/ItemUseData.h"
#include "colony/content/RandomPick.h"
#include "colony/content/WorkBasic.h"
#include "colony/core/SceneNav.h"
#include "colony/core/TheAudio.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "colony/input/TheControls.h"
#include "colony/progression/TechManager.h"
#include "colony/state/SaveData.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(Colonist, "Colonist");

// Holds raw pointers: OnCreate adds them and OnRemove erases them, so no entry may outlive its
// object.
engine::PerWorld<std::vector<Colonist*>> Colonist::colonist_list;
engine::PerWorld<std::vector<Colonist*>> Colonist::selected_list;

namespace {

// A restored colonist farther than this from where it was walking walks on.
constexpr float kResumeWalkDistance = 0.5f;
// Shared by the selection sound and both order sounds.
constexpr float kOrderVolume = 0.4f;

}  // namespace

// ---- lifecycle

void Colonist::OnCreate() {
  CSObject::OnCreate();
  colonist_list.push_back(this);
  // One that joins with a name (its record was kept) changes the names worn.
  if (!WornName().empty()) ForgetWornNames();
  select.Reset(GetComponent<Selectable>());
  character.Reset(GetComponent<Character>());
  inventory.Reset(GetComponent<Inventory>());
  attributes.Reset(GetComponent<ColonistAttribute>());
  uid.Reset(GetComponent<UniqueID>());
  // Deaths that start in the Character, such as from damage, reach OnDeath through this callback;
  // Kill calls it directly.
  if (Character* body = character.get()) on_death_ = body->onDeath.Add([this] { OnDeath(); }, this);
  // When no manager exists yet, manager_ stays empty here and the manager fills it in when it
  // registers the colonist itself.
  if (ColonistManager* manager = ColonistManager::Get()) {
    manager->RegisterColonist(this);
    manager_.Reset(manager);
  }
}

// Subscriptions start only here, so a selection made before the first frame does not reach
// OnSelect.
void Colonist::OnFirstFrame() {
  if (Selectable* s = select.get()) {
    on_select_ = s->onSelect.Add([this] { OnSelect(); }, this);
    on_unselect_ = s->onUnselect.Add([this] { OnUnselect(); }, this);
  }
  // Orders come from the controls; each colonist checks for itself whether it is selected.
  if (TheControls* controls = TheControls::Get()) {
    controls->onRClickFloor.Add([this](glm::vec3 p) { OnRClickFloor(p); }, this);
    controls->onRClickSelect.Add([this](Selectable* s, glm::vec3 p) { OnRClickSelect(s, p); }, this);
  }
}

void Colonist::OnRemove() {
  std::erase(colonist_list.value(), this);
  ForgetWornNames();
  // A colonist can be removed while still selected, and a leftover pointer would be dereferenced
  // by GetCentralPos.
  std::erase(selected_list.value(), this);
  // The manager it registered with, not a search: a scene unloading removes the manager first and
  // then a thousand colonists, each of which would look for it in vain.
  if (ColonistManager* manager = manager_.get()) manager->UnregisterColonist(this);
  CSObject::OnRemove();
}

void Colonist::OnUpdate() {
  const TheGame* game = TheGame::Get();
  // Without a TheGame the world counts as running. A colonist being replaced by its grown self, or
  // standing in for a run-time copy, must not work, since the other object acts under the same
  // record.
  if ((game && game->IsPaused()) || IsDead() || growing_ || stand_in_) return;
  if (current_work) current_work->UpdateWork(this);
  UpdateGrowth();
}

// ---- identity and record

std::string Colonist::UID() const {
  // Falls back to a component search so that the id can be read before OnCreate has cached the
  // handle.
  const UniqueID* id = uid ? uid.get() : GetComponent<UniqueID>();
  return id ? id->uid : "";
}

// Returns none once died_ is set, so a late caller cannot write to the record that OnDeath
// removed. Callers must test the result.
std::shared_ptr<SaveColonistData> Colonist::SData() const {
  const UniqueID* id = uid ? uid.get() : GetComponent<UniqueID>();
  if (!id || died_) return nullptr;
  return record_.Get(id->uid, true);
}

std::string Colonist::GetName() const {
  std::shared_ptr<SaveColonistData> record = SData();
  return record ? record->name : "";
}

void Colonist::Rename(const std::string& name) {
  if (std::shared_ptr<SaveColonistData> record = SData()) record->name = name;
  // Comes after the write, so that the next count of names reads the new one.
  ForgetWornNames();
}

// ---- work

bool Colonist::CanDoWork(WorkBasic* work, Interactable* target) {
  // The checks run from general to specific, and the work's own test comes last. Missing needs or
  // a missing record do not forbid the work.
  if (!work) return false;
  // A colonist gone to sleep by itself takes no work until it wakes.
  if (const ColonistAttribute* needs = attributes.get(); needs && needs->IsResting()) return false;
  if (std::shared_ptr<SaveColonistData> record = SData(); record && !record->IsActionEnabled(work->id))
    return false;
  return work->CanDoWork(this, target);
}

void Colonist::StartWork(const std::shared_ptr<WorkBasic>& work, Interactable* target) {
  // Tested before StopWork, so a refused work, or a null one, leaves the current work running.
  if (!CanDoWork(work.get(), target)) return;
  StopWork();
  // Work and target are set before the work starts, so its StartWork can already read both from
  // the colonist.
  current_work = work;
  work_target.Reset(target);
  work->StartWork(this);
  onStartWork.Invoke(this, work.get());
}

void Colonist::StopWork() {
  // The work is told first, while current_work and work_target are still set, so it can clean up
  // against its target. Listeners of onStopWork run last and see a colonist without work.
  if (current_work) current_work->StopWork(this);
  // Only automatic orders go; the player's queued ones stay, which lets OrderNext stop the work
  // and still append to them.
  if (Character* body = character.get()) body->CancelAutoOrders();
  current_work.reset();
  work_target.Reset(nullptr);
  onStopWork.Invoke(this);
}

void Colonist::StopAutoAction() {
  if (Character* body = character.get()) body->CancelAutoOrders();
}

// ---- orders

void Colonist::Order(const std::shared_ptr<ActionBasic>& action) { Order(action, nullptr); }

// The final false marks the order as the player's, the true in the AutoOrder methods as a work's;
// IsManual and IsAuto tell them apart by that mark. Action and target may both be null.
void Colonist::Order(const std::shared_ptr<ActionBasic>& action, Interactable* target) {
  engine::Log::Info(engine::format("Colonist: Order called. Action: {0}, Selectable: {1}",
                                   action ? action->id : std::string("null"),
                                   target ? target->gameObject().name() : std::string("null")));
  StopWork();
  if (Character* body = character.get()) body->Order(action, target, false);
}

void Colonist::OrderInterupt(const std::shared_ptr<ActionBasic>& action, Interactable* target) {
  StopWork();
  if (Character* body = character.get()) body->OrderInterupt(action, target, false);
}

void Colonist::OrderNext(const std::shared_ptr<ActionBasic>& action, Interactable* target) {
  StopWork();
  if (Character* body = character.get()) body->OrderNext(action, target, false);
}

// Must not call StopWork: the caller is the current work, and it would end itself with its first
// order.
void Colonist::AutoOrder(const std::shared_ptr<ActionBasic>& action, Interactable* target) {
  if (Character* body = character.get()) body->Order(action, target, true);
}

void Colonist::AutoOrderInterupt(const std::shared_ptr<ActionBasic>& action, Interactable* target) {
  if (Character* body = character.get()) body->OrderInterupt(action, target, true);
}

void Colonist::AutoOrderNext(const std::shared_ptr<ActionBasic>& action, Interactable* target) {
  if (Character* body = character.get()) body->OrderNext(action, target, true);
}

// Looks in this object's own world; without BuildControls there, shift counts as not held.
bool Colonist::IsShiftHeld() const {
  const BuildControls* controls = BuildControls::Find(gameObject().world());
  return controls && controls->IsShiftHold();
}

void Colonist::PlayOrderSound(const std::shared_ptr<engine::AudioClip>& clip) const {
  if (TheAudio* audio = TheAudio::Get(); audio && clip) audio->PlaySFX("order", clip, kOrderVolume, true);
}

void Colonist::Interact(Interactable* target) {
  Character* body = character.get();
  if (!target || !body) return;
  // Order and OrderNext stop the work again, so listeners of onStopWork hear two calls for one
  // interaction and must tolerate a call with nothing to stop.
  StopWork();
  std::shared_ptr<ActionBasic> action = body->GetPriorityAction(target);
  if (IsShiftHeld())
    OrderNext(action, target);
  else
    Order(action, target);
  target->Target(body);
  PlayOrderSound(order_target_audio);
}

void Colonist::MoveTo(const glm::vec3& wpos) {
  StopWork();
  // Each selected colonist handles the same click and works out its own place, so one click
  // spreads the group.
  const glm::vec3 p = GetFormationPos(wpos);
  if (Character* body = character.get()) {
    if (IsShiftHeld())
      body->OrderMoveToNext(p);
    else
      body->OrderMoveTo(p);
  }
  PlayOrderSound(order_move_audio);
}

// ---- controls and selection

void Colonist::OnRClickFloor(const glm::vec3& wpos) {
  if (select && select->IsSelected()) MoveTo(wpos);
}

void Colonist::OnRClickSelect(Selectable* tselect, const glm::vec3& wpos) {
  if (!select || !select->IsSelected()) return;
  Interactable* target = tselect ? tselect->GetInteractable() : nullptr;
  // A click on the colonist itself, or on something without an Interactable, becomes a plain move
  // to the clicked point.
  if (target && tselect != select.get())
    Interact(target);
  else
    MoveTo(wpos);
}

void Colonist::OnSelect() {
  if (TheAudio* audio = TheAudio::Get(); audio && select_audio)
    audio->PlaySFX("select", select_audio, kOrderVolume, true);
  // Listed once at most: the position in this list sets the place in the formation, and a
  // duplicate would also shift the centre and the count.
  if (std::find(selected_list.begin(), selected_list.end(), this) == selected_list.end())
    selected_list.push_back(this);
}

// Those selected later move up one index, which changes their side and perhaps their row in the
// next formation.
void Colonist::OnUnselect() { std::erase(selected_list.value(), this); }

int Colonist::GetSelectionIndex() const {
  auto it = std::find(selected_list.begin(), selected_list.end(), this);
  return it == selected_list.end() ? -1 : static_cast<int>(it - selected_list.begin());
}

glm::vec3 Colonist::GetCentralPos() {
  // Avoids a division by zero when nothing is selected.
  if (selected_list.empty()) return glm::vec3(0.0f);
  glm::vec3 sum(0.0f);
  for (const Colonist* c : selected_list) sum += c->transform().position();
  return sum / static_cast<float>(selected_list.size());
}

// The group faces from its centre toward `pos`. With the centre at (0,0,0) and `pos` (10,0,0), d
// is (1,0,0) and p is (0,0,1): index 0 gets (10,0,-2), index 1 (10,0,2), index 2 (6,0,-2) and
// index 3 (6,0,2).
glm::vec3 Colonist::GetFormationPos(const glm::vec3& pos) const {
  const int i = GetSelectionIndex();
  if (GetSelectionCount() < 2) return pos;
  glm::vec3 d = pos - GetCentralPos();
  d.y = 0.0f;
  const float length = glm::length(d);
  // A click on the centre has no direction; the zero vector avoids dividing by zero and sends
  // everyone to `pos` itself.
  d = length < 0.00001f ? glm::vec3(0.0f) : d / length;
  const glm::vec3 p(-d.z, 0.0f, d.x);
  // An unselected colonist has index -1: the remainder is -1 and the row 0, so it gets the same
  // place as index 1.
  const float side = (i % 2 != 0) ? 1.0f : -1.0f;
  const float row = static_cast<float>(i / 2);
  return pos + side * 2.0f * p - 4.0f * row * d;
}

// ---- items

void Colonist::UseItem(Inventory* from, const std::shared_ptr<ItemData>& item) {
  if (!from || !item || item->Type() != ItemType::Consumable || !from->HasItem(item.get(), 1)) return;
  // Checked before the removal, so a consumable that carries no use amounts stays in the
  // inventory.
  const auto* use = dynamic_cast<const ItemUseData*>(item.get());
  if (!use) return;
  from->AddItem(item.get(), -1);
  ColonistAttribute* needs = attributes.get();
  // The item is already spent at this point, even for a colonist without needs.
  if (!needs) return;
  needs->AddAttribute(AttributeType::Health, static_cast<float>(use->health));
  needs->AddAttribute(AttributeType::Energy, static_cast<float>(use->energy));
  needs->AddAttribute(AttributeType::Hunger, static_cast<float>(use->hunger));
  needs->AddAttribute(AttributeType::Thirst, static_cast<float>(use->thirst));
  needs->AddAttribute(AttributeType::Happiness, static_cast<float>(use->happiness));
}

void Colonist::UseItem(Inventory* from, const GroupData* group) {
  if (!from) return;
  // An empty result means the inventory has no matching consumable, and nothing is used.
  if (std::optional<ItemSet> best = from->GetItem(ItemType::Consumable, group)) UseItem(from, best->item);
}

void Colonist::UseItem(Inventory* from, const GroupData* group, AttributeType attribute) {
  if (!from) return;
  if (std::optional<ItemSet> best = from->GetItem(ItemType::Consumable, group, attribute))
    UseItem(from, best->item);
}

void Colonist::AddXP(BonusType type, float xp, Interactable* target, const CraftData* itarget) {
  if (ColonistAttribute* needs = attributes.get()) needs->AddXP(type, xp, target, itarget);
}

bool Colonist::IsDepleted(AttributeType type) const {
  const ColonistAttribute* needs = attributes.get();
  return needs && needs->IsDepleted(type);
}

void Colonist::AddAttribute(AttributeType type, float value) {
  if (ColonistAttribute* needs = attributes.get()) needs->AddAttribute(type, value);
}

// ---- bonuses

float Colonist::GetClassBonus(BonusType type, const Interactable* target, const CraftData* itarget) const {
  if (!data) return 0.0f;
  const GroupCarrier* groups = target ? target->GetSelectable() : nullptr;
  // All or nothing: the kind's full bonus_value when type, target groups and crafted item fit,
  // otherwise 0.
  return data->BonusAppliesTo(type, groups, itarget) ? data->bonus_value : 0.0f;
}

float Colonist::GetLevelBonus(BonusType type, const Interactable* target, const CraftData* itarget) const {
  const ColonistAttribute* needs = attributes.get();
  return needs ? needs->GetLevelBonus(type, target, itarget) : 0.0f;
}

float Colonist::GetTechBonus(BonusType type, const Interactable* target, const CraftData* itarget) const {
  const TechManager* tech = TechManager::Get();
  return tech ? tech->GetTechBonus(type, select.get(), target, itarget) : 0.0f;
}

void Colonist::AddCharacterBonus(float& sum, BonusType type, Interactable* target,
                                 const CraftData* itarget) const {
  // Adds to what earlier sources left in `sum`, so it must not be reset here. A sum of 0.5 with
  // bonuses of 0.25, 0.25 and 0 leaves as 1.0.
  sum += GetTechBonus(type, target, itarget);
  sum += GetClassBonus(type, target, itarget);
  sum += GetLevelBonus(type, target, itarget);
}

// ---- state

Interactable* Colonist::GetWorkTarget() const { return work_target.get(); }
Character* Colonist::GetCharacter() const { return character.get(); }
ColonistAttribute* Colonist::GetAttributes() const { return attributes.get(); }
Inventory* Colonist::GetInventory() const { return inventory.get(); }
Selectable* Colonist::GetSelectable() const { return select.get(); }
bool Colonist::HasAttributes() const { return attributes.get() != nullptr; }

// Points into the order the Character holds, so use it at once and do not keep it across a change
// of orders.
const CharacterOrder* Colonist::GetOrder() const {
  const Character* body = character.get();
  return body && body->GetOrder() ? &*body->GetOrder() : nullptr;
}

std::shared_ptr<ActionBasic> Colonist::GetAction() const {
  const Character* body = character.get();
  return body ? body->GetAction() : nullptr;
}

Interactable* Colonist::GetActionTarget() const {
  const Character* body = character.get();
  return body ? body->GetTarget() : nullptr;
}

bool Colonist::IsIdle() const {
  const Character* body = character.get();
  // Without a Character there is nothing to carry out an order, so it counts as idle.
  return !body || body->IsIdle();
}

// With no order both this and IsAuto are false, so one is not the negation of the other.
bool Colonist::IsManual() const {
  const CharacterOrder* order = GetOrder();
  return order && !order->automatic;
}

bool Colonist::IsAuto() const {
  const CharacterOrder* order = GetOrder();
  return order && order->automatic;
}

bool Colonist::IsActive() const {
  if (IsDead() || stand_in_ || growing_) return false;
  const Character* body = character.get();
  return body ? body->IsActive() : gameObject().activeInHierarchy();
}

bool Colonist::IsDead() const {
  const Character* body = character.get();
  // Either sign is enough: during Kill, died_ is set before the Character dies, while a death in
  // the Character may be visible before OnDeath has run.
  return died_ || (body && body->IsDead());
}

// ---- death

void Colonist::Kill() {
  CSObject::Kill();
  // Runs before the Character dies; should the Character then raise onDeath, the second OnDeath
  // returns at died_.
  OnDeath();
  if (Character* body = character.get()) body->Kill();
}

void Colonist::OnDeath() {
  if (died_) return;
  // The work stops while died_ is still false, so it and its listeners can still reach the record.
  StopWork();
  // However it died (damage, needs, a kill), a dead colonist must not come back on the next load.
  if (SaveData* save = SaveData::Get()) {
    const std::string id = UID();
    // Without an id there is nothing in the save to remove, but the colonist is still marked dead
    // below.
    if (!id.empty()) {
      save->RemoveColonist(id);
      save->RemoveObject(id);
    }
  }
  died_ = true;
  ForgetWornNames();
}

// ---- static

int Colonist::CountWorkingOn(const Interactable* target) {
  const ColonistManager* manager = ColonistManager::Get();
  return manager ? manager->CountWorkingOn(target) : 0;
}

// Compares kinds by address and returns the earliest created match; a null `kind` finds a colonist
// that has no kind.
Colonist* Colonist::Get(const ColonistData* kind) {
  for (Colonist* c : colonist_list)
    if (c->data.get() == kind) return c;
  return nullptr;
}

std::vector<Colonist*> Colonist::GetAllGroup(const GroupData* group) {
  std::vector<Colonist*> out;
  for (Colonist* c : colonist_list) {
    const Selectable* s = c->select.get();
    // A colonist without a kind can still match through its Selectable.
    if (!group || (c->data && c->data->HasGroup(group)) || (s && s->HasGroup(group))) out.push_back(c);
  }
  return out;
}

}  // namespace Quarrow
