#pragma once
// The base of every action: what a character does at a target once it stands there. An action is
// an authored content asset and holds no per-character state; everything that changes while a
// character acts lives on the character (its progress, orders, inventory) or on the target. The
// character calls the five operations below, in this order of slots; the defaults do nothing and
// allow everything.
//
// The registry holds every action asset under the content's assets (content/assets/actions), of
// every action class; actions reach each other through it (`Get<ActionStore>()`), and a follow-up
// whose class is not registered is simply not ordered.
#include <memory>
#include <string>

#include "colony/content/CSData.h"
#include "colony/content/ContentRegistry.h"

namespace Quarrow {

class Character;
class Interactable;

class ActionBasic : public CSData {
 public:
  std::string id;  // unique among actions; saved orders refer to an action by it

  // Every registered action, in load order.
  static Registry<ActionBasic> list;

  // Empties `list`, then adds every action asset (every action class) under `folder`.
  static void Load(const std::string& folder = "");
  // The first in `list` whose id is exactly `id`; none for an unknown id.
  static std::shared_ptr<ActionBasic> Get(const std::string& id);
  // The first in `list` of class T or of a class derived from it; none when there is none.
  template <class T>
  static std::shared_ptr<T> Get() {
    for (const auto& action : list)
      if (auto found = std::dynamic_pointer_cast<T>(action)) return found;
    return nullptr;
  }
  static const Registry<ActionBasic>& GetAll() { return list; }

  // The target may be absent (nullptr) for every operation.
  virtual void StartAction(Character* character, Interactable* target) {}
  virtual void StopAction(Character* character, Interactable* target) {}
  virtual void UpdateAction(Character* character, Interactable* target) {}
  // `trigger` is a string sent by the character's animation ("hit").
  virtual void TriggerAction(Character* character, Interactable* target, const std::string& trigger) {}
  virtual bool CanDoAction(Character* character, Interactable* target) { return true; }

  // What the character asks of an action without knowing its class: the attack action answers
  // true to the first (attack mode, AttackTarget), the sleep action to the second (IsSleeping).
  virtual bool IsAttackAction() const { return false; }
  virtual bool IsSleepAction() const { return false; }

  // This action as its owners share it (the follow-up orders an action queues on itself); none
  // for an action no shared pointer holds.
  std::shared_ptr<ActionBasic> Self() { return std::dynamic_pointer_cast<ActionBasic>(weak_from_this().lock()); }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CSData::Describe(t);
    t.Field("id", &ActionBasic::id);
  }

 protected:
  // The colony's game hours per real second (0 without a colony game): progress follows the clock.
  static float GameHoursPerSecond();
};

}  // namespace Quarrow
