#pragma once
// Everything the player can select: selection state with its marker and outline, the object's
// groups, the global lists of selectable and selected objects, proximity and ray look-ups, and
// permanent removal.
#include <memory>
#include <string>
#include <vector>

#include "colony/content/GroupCarrier.h"
#include "colony/content/GroupData.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class Interactable;
class UniqueID;

class Selectable : public engine::Component, public GroupCarrier {
 public:
  // Radius of the selection marker, and how near a tap must be to pick the object.
  float selection_size = 5;
  std::vector<std::shared_ptr<GroupData>> groups;
  engine::Ref<engine::GameObject> outline;    // outline highlight, may be none
  engine::Ref<engine::GameObject> select_fx;  // the selection marker, made at creation
  bool selected = false;
  bool outlined = false;
  bool removed = false;  // Remove has run
  // May be picked by proximity (a gathering building switches it off for its resource).
  bool selection_active = true;
  engine::CallbackList<> onSelect, onUnselect, onRemove;
  // After any object is selected.
  static inline engine::PerWorld<engine::CallbackList<>> onSelectAny;

  // Every live selectable, in creation order; the current selection, in selection order.
  static engine::PerWorld<std::vector<Selectable*>> select_list;
  static engine::PerWorld<std::vector<Selectable*>> selected_list;

  void Select();
  void Unselect();
  void SetOutline(bool outline_on);
  static void UnselectAll();
  static void SetOutlineAll(bool outline_on);
  // Blinks the marker, then leaves it shown only while selected.
  void DoSelectFX();
  // True for no group; otherwise whether `groups` holds that very group.
  bool HasGroup(const GroupData* group) const override;
  bool HasGroup(const std::shared_ptr<GroupData>& group) const { return HasGroup(group.get()); }
  // Through the object's Destructible when it has one (the delay is then not used), else Remove.
  void Kill(float delay);
  // Permanent removal: forgets the object's records, marks its id removed and destroys the
  // object after `delay` seconds. Runs once.
  void Remove(float delay);

  bool IsSelected() const { return selected; }
  // The object's unique id, or "".
  std::string UID() const;
  Interactable* GetInteractable() const;
  UniqueID* GetUniqueID() const;

  // The selectable of the first collider hit along the ray that has one.
  static Selectable* GetRaycast(const engine::Ray& ray);
  // The nearest active selectable strictly closer than `range`; the earlier one wins a tie.
  static Selectable* GetNearest(const glm::vec3& pos, float range);
  static Selectable* GetNearest(const GroupData* group, const glm::vec3& pos, float range);
  // GetNearest, only when `pos` lies inside its selection size.
  static Selectable* GetNearestBySize(const glm::vec3& pos, float range);
  // Every selectable in the group (all for none), in registry order.
  static std::vector<Selectable*> GetAllGroup(const GroupData* group);
  static Selectable* GetRandom(const GroupData* group);
  // Up to `quantity` distinct ones, drawn one by one.
  static std::vector<Selectable*> GetRandom(const GroupData* group, int quantity);
  static int GetSelectionCount() { return static_cast<int>(selected_list.size()); }
  static bool IsColonistSelected();
  static const std::vector<Selectable*>& GetAllSelected() { return selected_list; }
  static const std::vector<Selectable*>& GetAll() { return select_list; }
  static const std::vector<Selectable*>& GetAllActive() { return select_list; }

  void OnCreate() override;
  // Destroys at once an object whose id an earlier run removed; one removed in this run, even
  // before its first frame, keeps the delay its removal gave.
  void OnFirstFrame() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("selection_size", &Selectable::selection_size);
    t.Field("groups", &Selectable::groups);
    t.Field("outline", &Selectable::outline);
    t.Field("selection_active", &Selectable::selection_active);
    t.Field("onSelect", &Selectable::onSelect);
    t.Field("onUnselect", &Selectable::onUnselect);
    t.Field("onRemove", &Selectable::onRemove);
    t.Method("Select", &Selectable::Select);
    t.Method("Unselect", &Selectable::Unselect);
    t.Method("SetOutline", &Selectable::SetOutline);
    t.Method("Kill", &Selectable::Kill);
    t.Method("Remove", &Selectable::Remove);
  }

 private:
  engine::Routine BlinkMarker();
  void ShowMarker(bool shown);

  engine::Ref<Interactable> interactable_;
  engine::Ref<UniqueID> unique_id_;
  engine::RoutineId blink_ = 0;
};

}  // namespace Quarrow
