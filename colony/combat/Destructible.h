#pragma once
// Hit points of a colony object: characters, animals, enemies, buildings and resources that can be
// destroyed. Damage is reduced by armor but never below 1; hit points may regenerate with game
// time and are kept in the world state under the object's "_hp" sub-id, so a reload finds them as
// they were. While damaged the object shows a hit-point bar (a child made from `hp_bar`). Death
// comes once: colliders off, the object's id marked removed, `onDeath`, the loot, then the
// object's permanent removal through its Selectable (so its `onRemove` listeners run) after
// `destroy_delay` seconds.
//
// The component also carries the object's team, which decides who may attack it, and the nearest
// target searches of towers and fighters. Hit points, maximum, regeneration and armor are read and
// written through the virtual properties `HP`, `MaxHP`, `HPRegen` and `Armor`, so a kind that
// keeps them elsewhere (a colonist's health) overrides those alone.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "colony/combat/AttackTeam.h"
#include "colony/content/CSData.h"
#include "colony/content/GroupData.h"
#include "colony/world/Killable.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/PerWorld.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace Quarrow {

class Character;
class Interactable;
class Selectable;
class UniqueID;

class Destructible : public engine::Component, public Killable {
 public:
  int hp = 100;        // current hit points; the authored value is also the maximum
  int armor = 0;       // subtracted from every hit
  float hp_regen = 0;  // hit points regained per game hour
  AttackTeam target_team = AttackTeam::Neutral;
  // Objects of the same group do not attack each other; none for no group.
  std::shared_ptr<GroupData> target_group;
  // Dropped on death, one roll each: item definitions, spawn definitions or loot tables.
  std::vector<std::shared_ptr<CSData>> loots;
  float destroy_delay = 0;     // seconds between death and the removal of the object
  engine::TemplateRef hp_bar;  // the bar shown while damaged; none shows no bar
  engine::CallbackList<Selectable*> onDamagedBy;  // the attacker, after a hit that did not kill
  engine::CallbackList<> onDamaged;               // after every hit
  engine::CallbackList<> onDeath;

  int max_hp = 0;          // the authored `hp` at creation
  float hp_regen_val = 0;  // regenerated hit points not yet added (below 1)
  bool dead = false;
  engine::Ref<engine::GameObject> hbar;  // the bar in use, or none

  // Every live destructible, in creation order.
  static engine::PerWorld<std::vector<Destructible*>> destruct_list;

  // The object's hit points, maximum, regeneration per game hour and armor.
  virtual int HP() const { return hp; }
  virtual void SetHP(int value) { hp = value; }
  virtual int MaxHP() const { return max_hp; }
  virtual void SetMaxHP(int value) { max_hp = value; }
  virtual float HPRegen() const { return hp_regen; }
  virtual void SetHPRegen(float value) { hp_regen = value; }
  virtual int Armor() const { return armor; }
  virtual void SetArmor(int value) { armor = value; }

  // Nothing once dead. Takes max(damage - Armor, 1) hit points, stores them, raises `onDamaged`,
  // and kills the object at 0 or below.
  void TakeDamage(int damage);
  // Then, when the object survived and there is an attacker, `onDamagedBy(attacker)`.
  void TakeDamage(Selectable* attacker, int damage);
  // A character that learns from its hits (AttackExperience) first gains `damage` experience as
  // attack value and as attack percent; then the hit as from the character's Selectable.
  void TakeDamage(Character* attacker, int damage);
  // Nothing once dead; never above MaxHP. Stores the hit points.
  void Heal(int value);
  // Death, once; a second call does nothing.
  void Kill();
  // Kill after `delay` seconds of scaled time.
  void KillIn(float delay);
  // Selectable::Kill dies this way.
  bool KillObject() override;

  // One drop of every `loots` entry, in order.
  void SpawnLoots();
  // `quantity` of an item as one stack, a spawnable, or one roll of a loot table (which drops
  // what it rolled, at a new place); nothing for none, a quantity below 1 or another kind.
  void SpawnLoot(const std::shared_ptr<CSData>& item, int quantity);
  // The object's position moved 0.5 to 1 unit in a random horizontal direction.
  glm::vec3 GetLootRandomPos() const;

  bool IsDead() const { return dead; }
  // False for a team that cannot be attacked, once dead, and while the object is being placed.
  bool CanBeAttacked() const;
  bool IsAlly() const { return target_team == AttackTeam::Ally; }
  bool HasUID() const { return !UID().empty(); }
  // Where projectiles aim: 2 units above the object's position.
  glm::vec3 GetCenter() const;
  // The object's unique id, or "".
  std::string UID() const;
  // The key of the stored hit points: the unique id + "_hp"; "" without an id.
  std::string HPUID() const;
  Selectable* GetSelectable() const;
  Interactable* GetInteractable() const;

  // The nearest live destructible strictly closer than `range` (of `team`, other than `skip`);
  // the earlier one in `destruct_list` wins a tie.
  static Destructible* GetNearest(const glm::vec3& pos, float range);
  static Destructible* GetNearest(AttackTeam team, const glm::vec3& pos, float range);
  static Destructible* GetNearest(AttackTeam team, const Destructible* skip, const glm::vec3& pos, float range);
  static const std::vector<Destructible*>& GetAll() { return destruct_list; }

  void OnCreate() override;
  void OnRemove() override;
  void OnFirstFrame() override;
  void OnUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("hp", &Destructible::hp);
    t.Field("armor", &Destructible::armor);
    t.Field("hp_regen", &Destructible::hp_regen);
    t.Field("target_team", &Destructible::target_team);
    t.Field("target_group", &Destructible::target_group);
    t.Field("loots", &Destructible::loots);
    t.Field("destroy_delay", &Destructible::destroy_delay);
    t.Field("hp_bar", &Destructible::hp_bar);
    t.Field("onDamagedBy", &Destructible::onDamagedBy);
    t.Field("onDamaged", &Destructible::onDamaged);
    t.Field("onDeath", &Destructible::onDeath);
    t.Method("Heal", &Destructible::Heal);
    t.Method("Kill", &Destructible::Kill);
    t.Method("KillIn", &Destructible::KillIn);
  }

 private:
  void StoreHP(int value);
  void ShowBar();
  void Regenerate();
  engine::Routine KillAfter(float delay);
  UniqueID* GetUniqueID() const;

  engine::Ref<Selectable> select_;
  engine::Ref<Interactable> interact_;
  engine::Ref<UniqueID> uid_;
  std::vector<engine::Ref<engine::Collider>> colliders_;
  bool bar_missing_ = false;
};

}  // namespace Quarrow
