#pragma once
// A character that belongs to the colony: identity (kind, look, name), the player's orders with
// formation moves, the current work, growth into another kind, and the bonuses of its class,
// levels and the colony's technologies. Its needs are its ColonistAttribute, its hit points its
// ColonistDestructible, all on the same object as its Character.
//
// What a save must hold is the colonist's world-state record (`SaveColonistData`, under its
// unique id); the component only caches the handles. A colonist that dies, however it dies,
// takes its record with it and its id is marked removed, so it never comes back. Growth replaces
// the object by one of the grown kind under the same id, which keeps the record.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "colony/characters/CharacterBonusSource.h"
#include "colony/characters/CharacterColonistLink.h"
#include "colony/characters/ColonistActionLink.h"
#include "colony/characters/ColonistRecordCache.h"
#include "colony/content/BonusType.h"
#include "colony/content/ColonistData.h"
#include "colony/content/ColonistSkinData.h"
#include "colony/state/SaveColonistData.h"
#include "colony/world/CSObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class ActionBasic;
class Character;
struct CharacterOrder;
class ColonistAttribute;
class ColonistManager;
class CraftData;
class CraftGroupData;
class GroupData;
class Interactable;
class Inventory;
class ItemData;
class Selectable;
class UniqueID;
class WorkBasic;

class Colonist : public CSObject,
                 public CharacterBonusSource,
                 public CharacterColonistLink,
                 public ColonistActionLink {
 public:
  std::shared_ptr<ColonistData> data;      // its kind
  std::shared_ptr<ColonistSkinData> skin;  // its look; none: the kind's own template, no growth
  std::shared_ptr<engine::AudioClip> select_audio, order_move_audio, order_target_audio;
  engine::CallbackList<Colonist*, WorkBasic*> onStartWork;  // after a work started
  engine::CallbackList<Colonist*> onStopWork;               // after StopWork, also without a work

  // Siblings, found at creation.
  engine::Ref<Selectable> select;
  engine::Ref<Character> character;
  engine::Ref<Inventory> inventory;
  engine::Ref<ColonistAttribute> attributes;
  engine::Ref<UniqueID> uid;

  std::shared_ptr<WorkBasic> current_work;  // none while it has no work
  engine::Ref<Interactable> work_target;

  // Every live colonist, in creation order; the selected ones, in order of selection.
  static engine::PerWorld<std::vector<Colonist*>> colonist_list;
  static engine::PerWorld<std::vector<Colonist*>> selected_list;

  // ---- work
  // Nothing unless CanDoWork; ends the current work first.
  void StartWork(const std::shared_ptr<WorkBasic>& work, Interactable* target);
  void StopWork();
  // False without a work, when the player switched it off for this colonist, or while it rests
  // by itself (ColonistAttribute::IsResting).
  bool CanDoWork(WorkBasic* work, Interactable* target);
  // Cancels the automatic orders (and the automatic current one).
  void StopAutoAction();
  WorkBasic* GetWork() const { return current_work.get(); }
  Interactable* GetWorkTarget() const;
  bool IsWorking() const { return current_work != nullptr; }

  // ---- orders
  // The player's: they end the current work.
  void Order(const std::shared_ptr<ActionBasic>& action);
  void Order(const std::shared_ptr<ActionBasic>& action, Interactable* target);
  void OrderInterupt(const std::shared_ptr<ActionBasic>& action, Interactable* target);
  void OrderNext(const std::shared_ptr<ActionBasic>& action, Interactable* target);
  // A work's: the work stays.
  void AutoOrder(const std::shared_ptr<ActionBasic>& action, Interactable* target);
  void AutoOrderInterupt(const std::shared_ptr<ActionBasic>& action, Interactable* target);
  void AutoOrderNext(const std::shared_ptr<ActionBasic>& action, Interactable* target);
  // The target's first doable action (walks there and chooses on arrival without one); queued
  // with shift held.
  void Interact(Interactable* target);
  // To this colonist's place in the selection's formation around `wpos`.
  void MoveTo(const glm::vec3& wpos);

  // ---- controls and selection
  void OnRightClick(const glm::vec3& wpos) {}
  void OnRClickFloor(const glm::vec3& wpos);
  void OnRClickSelect(Selectable* tselect, const glm::vec3& wpos);
  void OnSelect();
  void OnUnselect();
  // Two files 4 units apart on both sides of `pos`, each pair a row of 4 units further back.
  glm::vec3 GetFormationPos(const glm::vec3& pos) const;
  static glm::vec3 GetCentralPos();
  int GetSelectionIndex() const;  // -1 when not selected
  static int GetSelectionCount() { return static_cast<int>(selected_list.size()); }

  // ---- items
  // One consumable of the inventory: removes it and adds its amounts to the needs.
  void UseItem(Inventory* inventory, const std::shared_ptr<ItemData>& item);
  // The consumable of the group of highest priority.
  void UseItem(Inventory* inventory, const GroupData* group);
  // The consumable of the group that gives most of `attribute`, then of highest priority.
  void UseItem(Inventory* inventory, const GroupData* group, AttributeType attribute);

  // ---- bonuses (the character's bonus sum)
  float GetClassBonus(BonusType type, const Interactable* target, const CraftData* itarget) const;
  float GetLevelBonus(BonusType type, const Interactable* target, const CraftData* itarget) const;
  float GetTechBonus(BonusType type, const Interactable* target, const CraftData* itarget) const;
  // Technologies, class, then levels, after the equipment.
  int BonusSourceOrder() const override { return 1; }
  void AddCharacterBonus(float& sum, BonusType type, Interactable* target,
                         const CraftData* itarget) const override;

  // ---- what the actions ask (ColonistActionLink), through the needs
  void AddXP(BonusType type, float xp, Interactable* target, const CraftData* itarget) override;
  bool HasAttributes() const override;
  bool IsDepleted(AttributeType type) const override;
  void AddAttribute(AttributeType type, float value) override;
  void UseItem(Inventory& from, const GroupData* group, AttributeType attribute) override {
    UseItem(&from, group, attribute);
  }

  // ---- state
  const CharacterOrder* GetOrder() const;
  std::shared_ptr<ActionBasic> GetAction() const;
  Interactable* GetActionTarget() const;
  std::shared_ptr<ActionBasic> GetCurrentAction() const { return GetAction(); }
  Interactable* GetCurrentActionTarget() const { return GetActionTarget(); }
  bool IsIdle() const;
  bool IsManual() const;  // the current order is the player's
  bool IsAuto() const;    // the current order is a work's
  bool IsActive() const;  // alive, and its object active
  bool IsDead() const;
  std::string GetName() const;
  void Rename(const std::string& name);
  std::string UID() const;
  Character* GetCharacter() const;
  ColonistAttribute* GetAttributes() const;
  Inventory* GetInventory() const;
  Selectable* GetSelectable() const;
  // Its record; none without an id or a world state, and once it died.
  std::shared_ptr<SaveColonistData> SData() const;
  std::shared_ptr<CSData> GetData() const override { return data; }

  // ---- scene-object hooks
  void AfterNew() override;
  void AfterLoad() override;
  void BeforeSave(const std::string& file) override;
  void Kill() override;
  // Death by any cause: the work ends, the record goes and the id is marked removed.
  void OnDeath();

  // ---- static
  static int CountPopulation() { return static_cast<int>(colonist_list.size()); }
  static int CountWorkingOn(const Interactable* target);
  static Colonist* Get(const ColonistData* data);
  // Colonists whose kind or Selectable has the group (all for none), in list order.
  static std::vector<Colonist*> GetAllGroup(const GroupData* group);
  static const std::vector<Colonist*>& GetAll() { return colonist_list; }
  // Re-creation from its record at scene start; none for an unknown kind, a record of another
  // scene or an id marked removed.
  static Colonist* Spawn(const std::string& uid, const std::shared_ptr<SaveColonistData>& record);
  // A new colonist with a fresh id and record: a random look, or the given one.
  static Colonist* Create(const std::shared_ptr<ColonistData>& data, const glm::vec3& pos);
  static Colonist* Create(const std::shared_ptr<ColonistData>& data, const glm::vec3& pos,
                          const glm::quat& rot);
  static Colonist* Create(const std::shared_ptr<ColonistData>& data,
                          const std::shared_ptr<ColonistSkinData>& skin, const glm::vec3& pos,
                          const glm::quat& rot);
  // A random member of the group.
  static Colonist* Create(const std::shared_ptr<CraftGroupData>& group, const glm::vec3& pos,
                          const glm::quat& rot);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CSObject::Describe(t);
    t.Field("data", &Colonist::data);
    t.Field("skin", &Colonist::skin);
    t.Field("select_audio", &Colonist::select_audio);
    t.Field("order_move_audio", &Colonist::order_move_audio);
    t.Field("order_target_audio", &Colonist::order_target_audio);
    t.Field("onStartWork", &Colonist::onStartWork);
    t.Field("onStopWork", &Colonist::onStopWork);
    t.Method("StopWork", &Colonist::StopWork);
    t.Method("Kill", &Colonist::Kill);
  }

 private:
  friend class ColonistManager;  // keeps `manager_` when it registers a colonist made before it
  static Colonist* CreateWith(const std::shared_ptr<ColonistData>& data,
                              const std::shared_ptr<ColonistSkinData>& skin, const glm::vec3& pos,
                              const std::optional<glm::quat>& rot);
  // The colonist on a freshly made object, given its kind, look and id.
  static Colonist* Prepare(engine::GameObject& object, const std::shared_ptr<ColonistData>& data,
                           const std::shared_ptr<ColonistSkinData>& skin, const std::string& id);
  // The count of names worn that the colony's name queries answer from: forgotten on any change
  // of who is alive or what they are called, and made again on the next question; a name given
  // to a new colonist is added to it as it stands.
  static void ForgetWornNames();
  // `own_record_made`: the colonist records changed since the count by this colonist's new,
  // nameless record only.
  static void NoteNameGiven(const std::string& name, bool own_record_made = false);
  // The name its record holds while it lives; "" without one (the record is not made).
  std::string WornName() const;
  void UpdateGrowth();
  void Grow();
  void PlayOrderSound(const std::shared_ptr<engine::AudioClip>& clip) const;
  bool IsShiftHeld() const;

  engine::CallbackToken on_select_ = 0, on_unselect_ = 0, on_death_ = 0;
  mutable ColonistRecordCache record_;
  engine::Ref<ColonistManager> manager_;  // the one it registered with
  bool died_ = false;
  bool growing_ = false;           // replaced by its grown self; the record is the grown one's now
  bool stand_in_ = false;          // placed by the author over a record that a run-time copy holds
  bool made_at_run_time_ = false;  // created, re-created or grown; not placed by the author
};

}  // namespace Quarrow
