/*
 * Keeps an object's hit points: hits, healing and regeneration change them through HP and SetHP
 * and then store them under the object's sub-id. The attacker overloads of TakeDamage lead into
 * the plain one, which calls Kill at 0 or below. OnUpdate makes the bar and regenerates, while
 * OnFirstFrame loads the stored hit points once OnCreate has taken the authored maximum. After
 * death `dead` turns away further hits, healing and calls of Kill. The GetNearest searches walk
 * destruct_list and pass over the dead.
 */
#include "colony/combat/Destructible.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "colony/combat/AttackExperience.h"
#include "colony/combat/PlacementPreview.h"
#include "colony/content/IntMath.h"
#include "colony/content/ItemData.h"
#include "colony/content/LootData.h"
#include "colony/content/RandomPick.h"
#include "colony/content/SpawnData.h"
#include "colony/core/SubValue.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "colony/state/SaveData.h"
#include "colony/world/CharacterLink.h"
#include "colony/world/Interactable.h"
#include "colony/world/Item.h"
#include "colony/world/Selectable.h"
#include "colony/world/Spawnable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Random.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(Destructible, "Destructible");

engine::PerWorld<std::vector<Destructible*>> Destructible::destruct_list;

namespace {

// Below this a regeneration rate counts as none.
constexpr float kMinRegen = 0.01f;
constexpr SubValue<int> kHp{"hp"};

}  // namespace

void Destructible::OnCreate() {
  destruct_list.push_back(this);
  uid_.Reset(GetComponent<UniqueID>());
  select_.Reset(GetComponent<Selectable>());
  interact_.Reset(GetComponent<Interactable>());
  for (engine::Collider* collider : gameObject().GetComponentsInChildren<engine::Collider>(true))
    colliders_.emplace_back(collider);
  // Taken here, before OnFirstFrame loads the stored value into `hp`: authored 100 and stored 40
  // gives 40 of 100 after a reload.
  max_hp = hp;
}

void Destructible::OnRemove() { std::erase(destruct_list.value(), this); }

void Destructible::OnFirstFrame() {
  kHp.LoadInto(GetUniqueID(), hp);
}

void Destructible::OnUpdate() {
  ShowBar();
  Regenerate();
}

void Destructible::ShowBar() {
  const int current = HP();
  if (current < 1 || current >= MaxHP() || hbar || hp_bar.empty() || bar_missing_) return;
  // The bar takes its target from the object it is made under.
  hbar.Reset(gameObject().world().Instantiate(hp_bar, &gameObject()));
  // A template that cannot be made is reported once, not every frame.
  bar_missing_ = !hbar;
}

void Destructible::Regenerate() {
  if (dead) return;
  // Regeneration is simulation: it follows the colony's clock and stops with it.
  const TheGame* game = TheGame::Get();
  if (!game || game->IsPaused()) return;
  if (HPRegen() <= kMinRegen || HP() >= MaxHP()) return;
  hp_regen_val += game->GetGameTimeSpeed() * HPRegen() * engine::Time::deltaTime();
  // At most one point is added per frame and the rest carries over: 0.75 held plus 0.5 gained
  // gives one point and leaves 0.25.
  if (hp_regen_val < 1.0f) return;
  hp_regen_val -= 1.0f;
  SetHP(std::min(AddClamped(HP(), 1), MaxHP()));
  StoreHP(HP());
}

void Destructible::StoreHP(int value) {
  kHp.Store(GetUniqueID(), value);
}

void Destructible::TakeDamage(int damage) {
  if (dead) return;
  // Wide, so a huge hit or a negative armor cannot wrap around into healing.
  const int64_t effective = std::max<int64_t>(int64_t{damage} - Armor(), 1);
  // With 30 hit points and armor 5, a hit of 12 takes 7 and leaves 23; a hit of 3 still takes 1.
  SetHP(ClampToInt(int64_t{HP()} - effective));
  StoreHP(HP());
  // Raised before Kill, so listeners hear of the deadly hit too, ahead of `onDeath` and with the
  // new hit points already stored.
  onDamaged.Invoke();
  if (HP() <= 0) Kill();
}

void Destructible::TakeDamage(Selectable* attacker, int damage) {
  TakeDamage(damage);
  if (!dead && attacker) onDamagedBy.Invoke(attacker);
}

void Destructible::TakeDamage(Character* attacker, int damage) {
  engine::GameObject* object = CharacterLink::ObjectOf(attacker);
  if (object) {
    for (AttackExperience* learner : object->GetComponents<AttackExperience>()) {
      // The experience counts the damage before armor: a hit of 12 against armor 5 gives 12 of
      // each kind, though only 7 hit points are lost.
      learner->AddXP(BonusType::AttackValue, static_cast<float>(damage), GetInteractable(), nullptr);
      learner->AddXP(BonusType::AttackPercent, static_cast<float>(damage), GetInteractable(), nullptr);
    }
  }
  // A character without a Selectable, or no character at all, still does its damage; there is just
  // no attacker to report.
  TakeDamage(object ? object->GetComponent<Selectable>() : nullptr, damage);
}

void Destructible::Heal(int value) {
  if (dead) return;
  SetHP(std::min(AddClamped(HP(), value), MaxHP()));
  StoreHP(hp);
}

void Destructible::Kill() {
  if (dead) return;
  // Set before the rest, because `onDeath` listeners and the drops' creation steps may call back
  // into TakeDamage or Kill, which would otherwise start a second death.
  dead = true;
  SetHP(0);
  for (const engine::Ref<engine::Collider>& collider : colliders_)
    if (engine::Collider* c = collider.get()) c->SetEnabled(false);
  if (SaveData* save = SaveData::Get()) {
    const std::string uid = UID();
    if (!uid.empty()) {
      save->RemoveSpawnedObject(uid);
      save->RemoveObject(uid);
      kHp.Remove(GetUniqueID());
    }
  }
  onDeath.Invoke();
  SpawnLoots();
  // Through the Selectable, so its removal listeners (a building's slot) hear of it.
  if (Selectable* select = GetSelectable())
    select->Remove(destroy_delay);
  else
    gameObject().world().Destroy(&gameObject(), destroy_delay);
}

void Destructible::KillIn(float delay) {
  if (dead) return;
  // Death can come by other means during the wait; Kill checks `dead` again when it ends, so the
  // late call then does nothing.
  StartRoutine(KillAfter(delay));
}

engine::Routine Destructible::KillAfter(float delay) {
  co_await engine::WaitForSeconds(delay);
  Kill();
}

bool Destructible::KillObject() {
  Kill();
  return true;
}

void Destructible::SpawnLoots() {
  // A copy: a drop's creation steps may reach back into this object.
  const std::vector<std::shared_ptr<CSData>> entries = loots;
  for (const std::shared_ptr<CSData>& entry : entries) SpawnLoot(entry, 1);
}

// Each pass either drops something and returns, or replaces `data` with what a table rolled: a
// table that yields a table that yields an item takes three passes. `quantity` counts for an item
// only. An empty roll ends the loop with nothing dropped.
void Destructible::SpawnLoot(const std::shared_ptr<CSData>& item, int quantity) {
  if (quantity < 1) return;
  std::shared_ptr<CSData> data = item;
  // A loot table drops what it rolls; a chain of tables this deep is one that yields itself.
  for (int depth = 0; data; ++depth) {
    if (depth > kMaxGroupDepth) {
      engine::Log::Warning("Loot of " + gameObject().name() + " nests loot tables too deep; nothing dropped");
      return;
    }
    const glm::vec3 pos = GetLootRandomPos();
    if (auto def = std::dynamic_pointer_cast<ItemData>(data)) {
      Item::Create(def, pos, quantity);
      return;
    }
    if (auto spawn = std::dynamic_pointer_cast<SpawnData>(data)) {
      Spawnable::Create(spawn, pos);
      return;
    }
    auto table = std::dynamic_pointer_cast<LootData>(data);
    if (!table) return;
    data = table->GetRandomItem();
  }
}

glm::vec3 Destructible::GetLootRandomPos() const {
  // At 90 degrees and distance 0.5 the drop lands 0.5 along z; the height stays that of the
  // object.
  const float angle = glm::radians(engine::Random::Range(0.0f, 360.0f));
  const float distance = engine::Random::Range(0.5f, 1.0f);
  return transform().position() + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * distance;
}

bool Destructible::CanBeAttacked() const {
  if (target_team == AttackTeam::CantBeAttacked || dead) return false;
  for (const PlacementPreview* preview : gameObject().GetComponents<PlacementPreview>())
    if (preview->IsInPlacementMode()) return false;
  return true;
}

glm::vec3 Destructible::GetCenter() const { return transform().position() + glm::vec3(0.0f, 2.0f, 0.0f); }

UniqueID* Destructible::GetUniqueID() const {
  // An object made at run time may get its UniqueID after this component was created.
  return uid_ ? uid_.get() : GetComponent<UniqueID>();
}

std::string Destructible::UID() const {
  const UniqueID* id = GetUniqueID();
  return id ? id->uid : std::string();
}

std::string Destructible::HPUID() const {
  UniqueID* id = GetUniqueID();
  return id ? id->GetSubUID(kHp.tag()) : std::string();
}

Selectable* Destructible::GetSelectable() const { return select_ ? select_.get() : GetComponent<Selectable>(); }

Interactable* Destructible::GetInteractable() const {
  return interact_ ? interact_.get() : GetComponent<Interactable>();
}

Destructible* Destructible::GetNearest(const glm::vec3& pos, float range) {
  Destructible* best = nullptr;
  // Starts at `range` and shrinks with each find: with range 10 and distances 8, 8 and 5, the
  // first 8 is taken, the second is not closer, and 5 wins.
  float best_dist = range;
  for (Destructible* d : destruct_list) {
    if (!d || d->IsDead()) continue;
    const float dist = glm::distance(d->transform().position(), pos);
    if (dist < best_dist) {
      best = d;
      best_dist = dist;
    }
  }
  return best;
}

Destructible* Destructible::GetNearest(AttackTeam team, const glm::vec3& pos, float range) {
  return GetNearest(team, nullptr, pos, range);
}

Destructible* Destructible::GetNearest(AttackTeam team, const Destructible* skip, const glm::vec3& pos, float range) {
  Destructible* best = nullptr;
  float best_dist = range;
  for (Destructible* d : destruct_list) {
    // Only an exact team match counts, and a null `skip` leaves nobody out. CanBeAttacked is not
    // asked here, so an object still being placed can be the result.
    if (!d || d->IsDead() || d == skip || d->target_team != team) continue;
    const float dist = glm::distance(d->transform().position(), pos);
    if (dist < best_dist) {
      best = d;
      best_dist = dist;
    }
  }
  return best;
}

}  // namespace Quarrow
