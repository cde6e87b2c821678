#pragma once
// A colonist's needs and skills. Each authored need (health, energy, hunger, ...) changes by its
// rate per game hour of the colony's clock; a need below 0.01 is depleted and costs health (and
// movement and gathering factors, reported only); health below 0.01 kills the colonist. A hungry
// colonist eats from the colony's global stock by itself, and a tired one that is not carrying out a
// player's order stops its work and sleeps (in the nearest bed, else where it stands) until
// rested. Experience is kept per skill track and
// read as levels, whose bonuses go into the character's bonus sum.
//
// Nothing is kept here that a save must hold: values and experience live in the colonist's
// world-state record (`SaveColonistData`, under the object's unique id). It is the colonist's
// `AttackExperience`: the hits it lands teach it.
#include <memory>
#include <string>
#include <vector>

#include "colony/characters/ColonistRecordCache.h"
#include "colony/combat/AttackExperience.h"
#include "colony/content/AttributeData.h"
#include "colony/content/BonusType.h"
#include "colony/content/GroupData.h"
#include "colony/content/LevelData.h"
#include "colony/state/AttributeType.h"
#include "colony/state/SaveColonistData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Quarrow {

class Character;
class Colonist;
class CraftData;
class Destructible;
class Interactable;
class UniqueID;

class ColonistAttribute : public engine::Component, public AttackExperience {
 public:
  std::vector<std::shared_ptr<AttributeData>> attributes;  // the needs this colonist has
  std::vector<std::shared_ptr<LevelData>> levels;          // its skill tracks
  bool auto_eat = true;                                    // eats by itself while hunger is low
  std::shared_ptr<GroupData> food_group;                   // what it eats by itself
  // Sleeps by itself while energy is low and no order of the player's runs; wakes at
  // kRestedShare of the energy maximum (or when hunger runs out, the sleep's own rule).
  bool auto_sleep = true;
  static constexpr float kRestedShare = 0.9f;
  static constexpr float kBedRange = 100;  // how far a tired colonist walks to a bed
  // Sub-id tag of the world-state mark of a rest, so a rest saved goes on as one after a load.
  static constexpr const char* kRestTag = "rest";

  // Siblings, found at creation.
  engine::Ref<Character> character;
  engine::Ref<Colonist> colonist;
  engine::Ref<Destructible> destruct;

  // Reported only: nothing reads them for movement or gathering.
  float move_speed_mult = 1;  // product of the depletion movement factors of depleted needs
  float gather_mult = 1;      // product of their gathering factors
  bool depleting = false;     // a depleted need is draining health

  // ---- needs
  // Only for a need it has, while alive; clamped to 0 … GetAttributeMax.
  void AddAttribute(AttributeType type, float value);
  void SetAttribute(AttributeType type, float value);
  // The record holds it and it is authored.
  bool HasAttribute(AttributeType type) const;
  float GetAttributeValue(AttributeType type) const;                      // 0 when the record lacks it
  float GetAttributeMax(AttributeType type) const;                        // 100 when not authored
  std::shared_ptr<AttributeData> GetAttribute(AttributeType type) const;  // the authored one, or none
  bool IsLow(AttributeType type) const;                                   // at or below its low threshold
  bool IsDepleted(AttributeType type) const;                              // at or below 0
  bool IsAnyDepleted() const;
  // The low texts of the low needs, in authored order, joined by ", ".
  std::string GetStatusText() const;
  float GetSpeedMult() const;   // max(move_speed_mult, 0.01)
  float GetGatherMult() const;  // max(gather_mult, 0.01)
  bool IsDepletingHP() const { return depleting; }
  // On its way to a sleep of its own or asleep in it: it takes no work meanwhile.
  bool IsResting() const;

  // ---- experience
  // Only for a track the record holds.
  bool HasXP(const std::string& id) const;
  void SetXP(const std::string& id, float xp);
  void AddXP(const std::string& id, float xp);
  int GetXP(const std::string& id) const;     // rounded down
  int GetLevel(const std::string& id) const;  // on the registered track; 0 without one
  // To every authored track of that bonus type that applies to the target (AttackExperience).
  void AddXP(BonusType type, float xp, Interactable* target, const CraftData* itarget) override;
  // The bonus of the first authored track of that type that applies; 0 when none does.
  float GetLevelBonus(BonusType type, const Interactable* target, const CraftData* itarget) const;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("attributes", &ColonistAttribute::attributes);
    t.Field("levels", &ColonistAttribute::levels);
    t.Field("auto_eat", &ColonistAttribute::auto_eat);
    t.Field("food_group", &ColonistAttribute::food_group);
    t.Field("auto_sleep", &ColonistAttribute::auto_sleep);
  }

 private:
  // The colonist's record, none without an id or a world state; never made again once the
  // colonist died (death forgets it).
  std::shared_ptr<SaveColonistData> Record() const;
  bool IsDead() const;
  void UpdateNeeds(SaveColonistData& record, float hours);
  // Eats one helpful food of `food_group` from the global stock while hunger is low.
  void UpdateAutoActions();
  // Starts and ends the sleep of a tired colonist (auto_sleep).
  void UpdateAutoRest();
  // The nearest finished building listing a sleep action with a free place, or none.
  Interactable* FindBed() const;
  void EndRest();
  void MarkRest(bool resting);
  bool IsRestMarked() const;
  void OnDestructibleDeath();
  void LevelsChanged();

  engine::Ref<UniqueID> uid_;
  mutable ColonistRecordCache record_;
  engine::CallbackToken on_death_ = 0;
  bool resting_ = false;             // the current automatic order is its own rest
  bool slept_ = false;               // that rest has reached its sleep
  bool adopted_ = false;             // a rest saved and given back by a load as the player's sleep
  // The last reading of the rest mark, good while the save, its custom numbers and the id stay.
  mutable std::shared_ptr<SaveData> rest_mark_save_;  // held so that its address is never another's
  mutable int32_t rest_mark_version_ = -1;
  mutable std::string rest_mark_uid_;
  mutable bool rest_mark_ = false;
  engine::Ref<Interactable> bed_;    // where it went to sleep; none: where it stood
  engine::Ref<Interactable> no_bed_;  // a bed it could not reach last time
};

}  // namespace Quarrow
