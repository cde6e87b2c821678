/*
 * On every unpaused frame OnUpdate applies the hourly rates to the needs, lets a hungry colonist
 * eat, starts or ends its own rest, and last copies health to the Destructible and kills at empty.
 * Values and experience are read and written through Record(), so these members hold little more
 * than the rest state and a cached reading of the saved rest mark. OnFirstFrame must seed the
 * record first, because needs and skill tracks missing from it are ignored by the setters.
 */
#include "colony/characters/ColonistAttribute.h"

#include <algorithm>
#include <cmath>

#include "colony/buildings/Construction.h"
#include "colony/buildings/House.h"
#include "colony/characters/Character.h"
#include "colony/characters/Colonist.h"
#include "colony/combat/Destructible.h"
#include "colony/content/ActionBasic.h"
#include "colony/content/ColonistData.h"
#include "colony/content/CraftData.h"
#include "colony/content/ItemUseData.h"
#include "colony/core/SubValue.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "colony/state/SaveData.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ColonistAttribute, "ColonistAttribute");

namespace {

// Below this a need counts as depleted, and health as gone.
constexpr float kDepleted = 0.01f;
constexpr SubValue<int> kRest{ColonistAttribute::kRestTag};

// Takes any list of shared actions, so one search serves both a bed's own actions and the full
// action list. The first match in list order wins.
template <class Actions>
std::shared_ptr<ActionBasic> SleepActionOf(const Actions& actions) {
  for (const std::shared_ptr<ActionBasic>& action : actions)
    if (action && action->IsSleepAction()) return action;
  return nullptr;
}

}  // namespace

void ColonistAttribute::OnCreate() {
  character.Reset(GetComponent<Character>());
  colonist.Reset(GetComponent<Colonist>());
  destruct.Reset(GetComponent<Destructible>());
  uid_.Reset(GetComponent<UniqueID>());
}

std::shared_ptr<SaveColonistData> ColonistAttribute::Record() const {
  // uid_ is empty until OnCreate has run; a call that comes earlier looks the component up
  // directly.
  const UniqueID* id = uid_ ? uid_.get() : GetComponent<UniqueID>();
  if (!id) return nullptr;
  return record_.Get(id->uid, !IsDead());
}

// Death reported by either sibling is enough. With neither present, the colonist never counts as
// dead here.
bool ColonistAttribute::IsDead() const {
  if (character && character->IsDead()) return true;
  return destruct && destruct->IsDead();
}

void ColonistAttribute::OnFirstFrame() {
  if (std::shared_ptr<SaveColonistData> record = Record()) {
    // Only missing entries are seeded, so loaded values survive: a saved hunger of 30 stays 30
    // even when the start value is 100.
    for (const std::shared_ptr<AttributeData>& a : attributes)
      if (a && !record->HasAttribute(a->type))
        record->SetAttributeValue(a->type, a->start_value, a->max_value);
    const ColonistData* kind = colonist ? colonist->data.get() : nullptr;
    // A starting level is stored as the experience it requires, since levels are always worked out
    // from experience. Without colonist data each track starts at level 1.
    for (const std::shared_ptr<LevelData>& l : levels)
      if (l && !record->HasXP(l->id))
        record->SetXP(l->id, static_cast<float>(l->GetRequiredXP(kind ? kind->GetStartingLevel(l->id) : 1)));
  }
  // A non-zero token means the callback is already attached, so it is not added twice.
  if (destruct && !on_death_) on_death_ = destruct->onDeath.Add([this] { OnDestructibleDeath(); }, this);
}

// Writes to the record directly, because SetAttribute does nothing once IsDead() holds.
void ColonistAttribute::OnDestructibleDeath() {
  if (std::shared_ptr<SaveColonistData> record = Record())
    record->SetAttributeValue(AttributeType::Health, 0.0f, GetAttributeMax(AttributeType::Health));
}

void ColonistAttribute::OnUpdate() {
  const TheGame* game = TheGame::Get();
  if (!game || game->IsPaused() || IsDead()) return;
  std::shared_ptr<SaveColonistData> record = Record();
  if (!record) return;
  // The product is the game hours passed in this frame: at 0.02 game hours per second, a frame of
  // 0.05 seconds passes 0.001.
  UpdateNeeds(*record, game->GetGameTimeSpeed() * engine::Time::deltaTime());
  UpdateAutoActions();
  // After the start, when a load has given the saved orders back.
  if (game->inited) UpdateAutoRest();
  // Read after the needs and the meal, so the hit points and the death test see this frame's
  // result.
  const float health = GetAttributeValue(AttributeType::Health);
  if (destruct) destruct->hp = static_cast<int>(std::nearbyint(health));
  // GetAttributeValue also gives 0 when the record has no health entry. Without the second test, a
  // colonist authored without health would be killed at once.
  if (health < kDepleted && record->HasAttribute(AttributeType::Health)) {
    if (character)
      character->Kill();
    else if (destruct)
      destruct->Kill();
  }
}

void ColonistAttribute::UpdateNeeds(SaveColonistData& record, float hours) {
  // All rates are applied before any depletion is judged, so the second loop sees this frame's
  // values whatever the authored order.
  for (const std::shared_ptr<AttributeData>& a : attributes)
    if (a) record.AddAttributeValue(a->type, hours * a->value_per_hour, a->max_value);
  // Rebuilt from neutral every frame; the penalty of a need that has recovered disappears by
  // itself.
  move_speed_mult = 1;
  gather_mult = 1;
  depleting = false;
  for (const std::shared_ptr<AttributeData>& a : attributes) {
    if (!a || record.GetAttributeValue(a->type) >= kDepleted) continue;
    // Penalties multiply: two depleted needs with factors 0.5 and 0.8 give 0.4.
    move_speed_mult *= a->deplete_move_mult;
    gather_mult *= a->deplete_gather_mult;
    // Losses of several depleted needs add up, each scaled by the hours passed. AddAttribute keeps
    // the result within the health range and ignores a colonist without health.
    AddAttribute(AttributeType::Health, hours * a->deplete_hp_loss);
    if (a->deplete_hp_loss < 0) depleting = true;
  }
}

void ColonistAttribute::UpdateAutoActions() {
  // Eats at most one item per call, and stops as soon as hunger is above its low threshold.
  if (!auto_eat || !colonist || !HasAttribute(AttributeType::Hunger) || !IsLow(AttributeType::Hunger)) return;
  if (character && (character->IsWaiting() || character->IsSleeping())) return;
  Inventory* global = Inventory::GetGlobal();
  if (!global) return;
  // Food that adds no hunger would be eaten on every frame without ever lifting the need.
  std::optional<ItemSet> best =
      global->GetItem(ItemType::Consumable, food_group.get(), AttributeType::Hunger);
  if (!best || !best->item) return;
  const auto* food = dynamic_cast<const ItemUseData*>(best->item.get());
  if (!food || food->hunger <= 0) return;
  colonist->UseItem(global, best->item);
}

// The flag alone is not enough, since another order may have replaced the rest. Its own rest must
// still run as an automatic action; one adopted after a load came back as a player's order, so
// there being asleep is what counts.
bool ColonistAttribute::IsResting() const {
  const Character* body = character.get();
  if (!resting_ || !body) return false;
  return body->IsAutoAction() || (adopted_ && body->IsSleeping());
}

void ColonistAttribute::MarkRest(bool resting) {
  UniqueID* id = uid_ ? uid_.get() : GetComponent<UniqueID>();
  if (resting)
    kRest.Store(id, 1);
  else
    kRest.Remove(id);
}

bool ColonistAttribute::IsRestMarked() const {
  UniqueID* id = uid_ ? uid_.get() : GetComponent<UniqueID>();
  SaveData* save = SaveData::Get();
  if (!id || !save || id->uid.empty()) return false;
  // Asked every frame by every colonist; the key is built only when a custom number changed.
  if (rest_mark_save_.get() != save || rest_mark_version_ != save->unique_ints.version() || rest_mark_uid_ != id->uid) {
    // A missing mark reads as 0, so a colonist never marked is simply not resting.
    rest_mark_ = kRest.Load(id).value_or(0) != 0;
    rest_mark_save_ = SaveData::GetShared();
    rest_mark_version_ = save->unique_ints.version();
    rest_mark_uid_ = id->uid;
  }
  return rest_mark_;
}

// Clears the state and the saved mark but does not stop the character; callers do that where
// needed. no_bed_ is kept, so the next search still passes over a bed that could not be reached.
void ColonistAttribute::EndRest() {
  resting_ = false;
  adopted_ = false;
  bed_.Reset(nullptr);
  MarkRest(false);
}

// Runs in a fixed order: drop a rest that is no longer allowed, take over one restored by a load,
// continue or finish the current one, and only then consider a new one. The later steps rely on
// resting_ being settled by the earlier ones.
void ColonistAttribute::UpdateAutoRest() {
  Character* body = character.get();
  Colonist* self = colonist.get();
  if (!auto_sleep || !body || !self || !HasAttribute(AttributeType::Energy)) {
    if (resting_) EndRest();
    return;
  }
  // After a load the members are back at their defaults while the mark is still in the save; that
  // combination identifies a rest to be resumed.
  if (!resting_ && IsRestMarked()) {
    // Saved while resting: a load gives the sleep back (older saves as the player's order). Once
    // it sleeps again the rest is its own; anything else of the player's meanwhile ends it.
    if (body->IsSleeping()) {
      resting_ = true;
      adopted_ = true;
      // It is already asleep, so a later interruption must not be taken for a bed it never
      // reached.
      slept_ = true;
    } else if (!self->IsManual() && (self->IsIdle() || self->IsAuto())) {
      MarkRest(false);
    } else {
      // Some other order is still running. The mark stays, and the question is asked again next
      // frame.
      return;
    }
  }
  if (resting_) {
    if (IsResting()) {
      if (body->IsSleeping()) {
        slept_ = true;
        // Waking well above the low threshold keeps it from dozing off again at once: with a
        // maximum of 100 and a threshold of 20, it goes to bed at 20 and gets up at 90.
        if (GetAttributeValue(AttributeType::Energy) >= kRestedShare * GetAttributeMax(AttributeType::Energy)) {
          EndRest();
          // Idle again: the colonist manager gives it a work on its next pass.
          body->Stop();
        }
      }
      return;
    }
    // Ended by something else: the player's order, hunger running out, or a bed it never got to.
    if (!slept_ && bed_ && body->IsIdle()) no_bed_ = bed_;
    // Has to follow the test above, because it empties bed_, which is copied to no_bed_ there.
    EndRest();
  }
  if (!IsLow(AttributeType::Energy) || body->IsWaiting() || body->IsSleeping()) return;
  // A walk the player ordered has no order of its own: not idle and not automatic.
  if (self->IsManual() || (!self->IsAuto() && !self->IsIdle())) return;
  Interactable* bed = FindBed();
  // Without a bed, the sleep action comes from the list of all actions and is used with a null
  // target, which means sleeping on the spot.
  std::shared_ptr<ActionBasic> sleep = bed ? SleepActionOf(bed->actions) : SleepActionOf(ActionBasic::GetAll());
  if (!sleep || !sleep->CanDoAction(body, bed)) return;
  // Reached only when a sleep is known to be possible, so a colonist that cannot sleep keeps its
  // work.
  self->StopWork();
  resting_ = true;
  adopted_ = false;
  slept_ = false;
  bed_.Reset(bed);
  // First in the queue, so queued orders of the player's still follow it.
  self->AutoOrderInterupt(sleep, bed);
  // The order may not have taken hold. The mark is saved only when the character really runs an
  // automatic action; otherwise the flags set above are undone.
  if (body->IsAutoAction())
    MarkRest(true);
  else
    EndRest();
}

// best_dist starts at the range limit and shrinks with each hit: with beds at 40, 25 and 150, the
// one at 25 is returned and the one at 150 never qualifies. On equal distances the earlier
// candidate stays.
Interactable* ColonistAttribute::FindBed() const {
  const Character* body = character.get();
  if (!body) return nullptr;
  const glm::vec3 pos = transform().position();
  Interactable* best = nullptr;
  float best_dist = kBedRange;
  for (Interactable* candidate : Interactable::GetAll()) {
    if (!candidate || candidate == no_bed_.get() || !SleepActionOf(candidate->actions)) continue;
    if (const Construction* building = candidate->GetComponent<Construction>(); building && !building->IsCompleted())
      continue;
    const float dist = glm::distance(candidate->transform().position(), pos);
    // Written as a negation so that a distance that is not a number is rejected too.
    if (!(dist < best_dist)) continue;
    // A house sleeps as many as it houses; anything else as many as stand around it.
    const House* house = candidate->GetComponent<House>();
    const int places = house ? house->population : candidate->use_max;
    // Characters that target the bed count, not only sleepers: a house for two with two colonists
    // on their way is full.
    if (Character::CountTargetingTarget(candidate) >= places) continue;
    best = candidate;
    best_dist = dist;
  }
  return best;
}

// ---- needs

bool ColonistAttribute::HasAttribute(AttributeType type) const {
  if (!GetAttribute(type)) return false;
  std::shared_ptr<SaveColonistData> record = Record();
  return record && record->HasAttribute(type);
}

void ColonistAttribute::AddAttribute(AttributeType type, float value) {
  if (IsDead() || !HasAttribute(type)) return;
  // HasAttribute has just found a record, so this second Record() is used without a test.
  Record()->AddAttributeValue(type, value, GetAttributeMax(type));
}

void ColonistAttribute::SetAttribute(AttributeType type, float value) {
  if (IsDead() || !HasAttribute(type)) return;
  Record()->SetAttributeValue(type, value, GetAttributeMax(type));
}

// A 0 can mean an empty need or no entry at all; callers that must tell them apart ask
// HasAttribute as well.
float ColonistAttribute::GetAttributeValue(AttributeType type) const {
  std::shared_ptr<SaveColonistData> record = Record();
  return record ? record->GetAttributeValue(type) : 0.0f;
}

float ColonistAttribute::GetAttributeMax(AttributeType type) const {
  std::shared_ptr<AttributeData> a = GetAttribute(type);
  return a ? a->max_value : 100.0f;
}

std::shared_ptr<AttributeData> ColonistAttribute::GetAttribute(AttributeType type) const {
  for (const std::shared_ptr<AttributeData>& a : attributes)
    if (a && a->type == type) return a;
  return nullptr;
}

// The threshold itself counts as low, and a need that is not authored never does.
bool ColonistAttribute::IsLow(AttributeType type) const {
  std::shared_ptr<AttributeData> a = GetAttribute(type);
  return a && GetAttributeValue(type) <= a->low_threshold;
}

// Compares with 0, not with kDepleted: at 0.005 a need already costs health in UpdateNeeds but is
// not depleted here.
bool ColonistAttribute::IsDepleted(AttributeType type) const { return GetAttributeValue(type) <= 0.0f; }

bool ColonistAttribute::IsAnyDepleted() const {
  std::shared_ptr<SaveColonistData> record = Record();
  if (!record) return false;
  return std::any_of(attributes.begin(), attributes.end(), [&](const std::shared_ptr<AttributeData>& a) {
    return a && record->GetAttributeValue(a->type) <= 0.0f;
  });
}

std::string ColonistAttribute::GetStatusText() const {
  std::string text;
  for (const std::shared_ptr<AttributeData>& a : attributes) {
    if (!a || !IsLow(a->type)) continue;
    if (!text.empty()) text += ", ";
    text += a->low_status;
  }
  return text;
}

// The floor keeps the factor positive even when a depleted need has a factor of 0.
float ColonistAttribute::GetSpeedMult() const { return std::max(move_speed_mult, 0.01f); }

float ColonistAttribute::GetGatherMult() const { return std::max(gather_mult, 0.01f); }

// ---- experience

bool ColonistAttribute::HasXP(const std::string& id) const {
  std::shared_ptr<SaveColonistData> record = Record();
  return record && record->HasXP(id);
}

void ColonistAttribute::SetXP(const std::string& id, float xp) {
  std::shared_ptr<SaveColonistData> record = Record();
  // Experience for a track the record lacks is dropped; tracks are opened in OnFirstFrame.
  if (!record || !record->HasXP(id)) return;
  record->SetXP(id, xp);
  LevelsChanged();
}

void ColonistAttribute::AddXP(const std::string& id, float xp) {
  std::shared_ptr<SaveColonistData> record = Record();
  if (!record || !record->HasXP(id)) return;
  record->AddXP(id, xp);
  LevelsChanged();
}

void ColonistAttribute::LevelsChanged() {
  // The character keeps its bonus sums; a level gained changes them.
  if (Character* body = character.get()) body->InvalidateBonuses();
}

int ColonistAttribute::GetXP(const std::string& id) const {
  std::shared_ptr<SaveColonistData> record = Record();
  return record ? record->GetXPI(id) : 0;
}

int ColonistAttribute::GetLevel(const std::string& id) const { return LevelData::GetLevel(id, GetXP(id)); }

// Every matching track gets the full amount, not a share: 5 points that match two tracks add 5 to
// each.
void ColonistAttribute::AddXP(BonusType type, float xp, Interactable* target, const CraftData* itarget) {
  const GroupCarrier* groups = target ? target->GetSelectable() : nullptr;
  for (const std::shared_ptr<LevelData>& l : levels)
    if (l && l->BonusAppliesTo(type, groups, itarget)) AddXP(l->id, xp);
}

// Unlike AddXP, this stops at the first match, so the order of `levels` decides which track
// counts, and bonuses of several tracks are not summed.
float ColonistAttribute::GetLevelBonus(BonusType type, const Interactable* target,
                                       const CraftData* itarget) const {
  const GroupCarrier* groups = target ? target->GetSelectable() : nullptr;
  for (const std::shared_ptr<LevelData>& l : levels)
    if (l && l->BonusAppliesTo(type, groups, itarget)) return l->GetBonusValue(GetLevel(l->id));
  return 0.0f;
}

}  // namespace Quarrow
