// A character's bonus sums: temporary effects and every bonus source, the no-target sums cached.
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

// The no-target sums are cached by slot; other types are summed every time.
int BonusSlot(BonusType type) {
  // A slot serves both as an index into bonus_cache_ and as a bit position in bonus_cache_valid_,
  // so slots must stay distinct, fit the array and stay below 32. Types that fall to -1 take the
  // uncached path in GetBonusValue.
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

// Counts each effect down by the game time of this frame. With 0.05 left and 0.02 per call, the
// duration goes to 0.03, 0.01 and -0.01, and the fourth call removes it.
void Character::UpdateBonus() {
  if (bonus_effects.empty()) return;
  const float hours = frame_hours_ * engine::Time::deltaTime();
  std::vector<BonusType> expired;
  for (auto& [type, effect] : bonus_effects) {
    // Counted on the frame its time runs out, gone from the next.
    if (effect.duration <= 0) expired.push_back(type);
    effect.duration -= hours;
  }
  // Removal waits until the loop is over, so the container is not changed while it is being
  // walked.
  for (BonusType type : expired) bonus_effects.Remove(type);
  if (!expired.empty()) InvalidateBonuses();
}

// ---- bonuses

float Character::SumBonus(BonusType type, Interactable* target, const CraftData* itarget) const {
  // The temporary effect is the starting value and the sources then add to the same float in list
  // order. Another order could change the rounding of the result.
  float sum = 0;
  if (const BonusEffectData* effect = bonus_effects.Find(type)) sum = effect->value;
  // An entry that is gone or is not a bonus source casts to null and is skipped.
  for (const engine::Ref<engine::Component>& ref : bonus_sources_)
    if (auto* source = dynamic_cast<const CharacterBonusSource*>(ref.get()))
      source->AddCharacterBonus(sum, type, target, itarget);
  return sum;
}

float Character::GetBonusValue(BonusType type, Interactable* target, const CraftData* itarget) {
  // A target or a definition makes the answer specific to it, so such a request is summed afresh
  // and neither reads nor fills the cache.
  const int slot = target || itarget ? -1 : BonusSlot(type);
  if (slot < 0) return SumBonus(type, target, itarget);
  // Once bonus_generation has moved on, every cached sum of this character is dropped by clearing
  // the bits. The old floats stay in the array but are not read until recomputed.
  if (bonus_cache_generation_ != bonus_generation) {
    bonus_cache_generation_ = bonus_generation;
    bonus_cache_valid_ = 0;
  }
  // ArmorValue, for example, has slot 2 and so bit 4. Only that sum is computed here; other types
  // wait until someone asks for them.
  const uint32_t bit = 1u << slot;
  if (!(bonus_cache_valid_ & bit)) {
    bonus_cache_[slot] = SumBonus(type, nullptr, nullptr);
    bonus_cache_valid_ |= bit;
  }
  return bonus_cache_[slot];
}

void Character::SetTempBonusEffect(BonusType type, float value, float duration) {
  if (BonusEffectData* effect = bonus_effects.Find(type)) {
    // One effect is held per type. It stays only if it is at least as strong and at least as long
    // as the new one; otherwise both fields are replaced. With 0.5 for 2 hours held, 0.2 for 3
    // hours takes its place.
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

// Removing a type that has no effect leaves the cached sums valid.
void Character::RemoveTempBonusEffect(BonusType type) {
  if (bonus_effects.Remove(type)) InvalidateBonuses();
}

float Character::GetTempBonusEffectValue(BonusType type) const {
  const BonusEffectData* effect = bonus_effects.Find(type);
  return effect ? effect->value : 0.0f;
}

// Can be zero or slightly negative between the frame an effect runs out and the next UpdateBonus;
// it is also zero when there is no effect.
float Character::GetTempBonusEffectDuration(BonusType type) const {
  const BonusEffectData* effect = bonus_effects.Find(type);
  return effect ? effect->duration : 0.0f;
}

}  // namespace Quarrow
