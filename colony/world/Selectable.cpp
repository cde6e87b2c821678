/*
 * Makes world objects selectable and findable, and removes them from play and from the world
 * state. Live objects sit in select_list, which the group, distance and random searches walk, and
 * the selected ones also in selected_list; Select and Unselect keep that list, the flag and the
 * marker together. Kill offers the death to Killable components first and otherwise calls Remove,
 * which clears the records before destroying the object. On the first frame, an object recorded as
 * removed is destroyed again.
 */
#include "colony/world/Selectable.h"

#include <algorithm>

#include "colony/core/AssetData.h"
#include "colony/core/UniqueID.h"
#include "colony/state/SaveData.h"
#include "colony/world/Interactable.h"
#include "colony/world/CharacterLink.h"
#include "colony/world/Killable.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(Selectable, "Selectable");

engine::PerWorld<std::vector<Selectable*>> Selectable::select_list;
engine::PerWorld<std::vector<Selectable*>> Selectable::selected_list;

void Selectable::OnCreate() {
  select_list.push_back(this);
  interactable_.Reset(GetComponent<Interactable>());
  unique_id_.Reset(GetComponent<UniqueID>());
  SetOutline(false);
  const AssetData* assets = AssetData::Get();
  // The circle is made when both asset entries are set; otherwise select_fx stays empty, and
  // ShowMarker and DoSelectFX do nothing.
  if (assets && !assets->selection_fx.empty() && !assets->selection_circle.empty()) {
    engine::GameObject& self = gameObject();
    // Created as a child so that it follows the object, sized by selection_size, and hidden until
    // the object is selected or blinks.
    engine::GameObject* marker =
        self.world().Instantiate(assets->selection_circle, self.transform().position(), glm::quat(1, 0, 0, 0), &self);
    if (marker) {
      marker->transform().SetLocalScale(glm::vec3(selection_size));
      marker->SetActive(false);
      select_fx.Reset(marker);
    }
  }
}

void Selectable::OnFirstFrame() {
  // A scene-placed object removed in an earlier run stays gone. One removed in this run already
  // has its destruction under way, after its own delay.
  if (removed) return;
  const std::string uid = UID();
  const SaveData* save = SaveData::Get();
  // Destroyed directly rather than through Remove: the world state already holds the removal, and
  // onRemove is not raised for it.
  if (!uid.empty() && save && save->IsObjectRemoved(uid)) gameObject().world().Destroy(&gameObject());
}

// Leaves both lists, since an object can go while still selected and its pointer would otherwise
// stay in selected_list.
void Selectable::OnRemove() {
  std::erase(select_list.value(), this);
  std::erase(selected_list.value(), this);
}

std::string Selectable::UID() const {
  // A run-time object may get its UniqueID after this component was created.
  const UniqueID* id = GetUniqueID();
  return id ? id->uid : std::string();
}

Interactable* Selectable::GetInteractable() const {
  return interactable_ ? interactable_.get() : GetComponent<Interactable>();
}

UniqueID* Selectable::GetUniqueID() const { return unique_id_ ? unique_id_.get() : GetComponent<UniqueID>(); }

void Selectable::ShowMarker(bool shown) {
  if (engine::GameObject* marker = select_fx.get()) marker->SetActive(shown);
}

void Selectable::Select() {
  if (selected) return;
  // Set before the callbacks, so a listener that calls Select again on this object returns at once
  // instead of recursing.
  selected = true;
  if (std::find(selected_list.begin(), selected_list.end(), this) == selected_list.end()) selected_list.push_back(this);
  ShowMarker(true);
  onSelect.Invoke();
  onSelectAny->Invoke();
}

void Selectable::Unselect() {
  if (!selected) return;
  selected = false;
  std::erase(selected_list.value(), this);
  ShowMarker(false);
  onUnselect.Invoke();
}

void Selectable::SetOutline(bool outline_on) {
  outlined = outline_on;
  if (engine::GameObject* o = outline.get()) o->SetActive(outline_on);
}

void Selectable::UnselectAll() {
  // Walks a copy, because onUnselect listeners run inside the loop and a change to select_list
  // would break the iteration.
  const std::vector<Selectable*> all = select_list;
  for (Selectable* s : all) s->Unselect();
}

void Selectable::SetOutlineAll(bool outline_on) {
  const std::vector<Selectable*> all = select_list;
  for (Selectable* s : all) s->SetOutline(outline_on);
}

void Selectable::DoSelectFX() {
  if (!select_fx || !gameObject().activeInHierarchy()) return;
  // A second call during a blink stops the running routine, so two routines do not switch the same
  // marker against each other.
  if (blink_) StopRoutine(blink_);
  blink_ = StartRoutine(BlinkMarker());
}

engine::Routine Selectable::BlinkMarker() {
  ShowMarker(false);
  co_await engine::WaitForSeconds(0.1f);
  ShowMarker(true);
  co_await engine::WaitForSeconds(0.2f);
  ShowMarker(false);
  co_await engine::WaitForSeconds(0.2f);
  ShowMarker(true);
  co_await engine::WaitForSeconds(0.2f);
  // Ends on the selection state as it is now, not as it was at the start: an object unselected
  // during the 0.7 seconds ends with its marker hidden.
  ShowMarker(selected);
  blink_ = 0;
}

// No group matches everything, which is how the searches without a group reach all objects.
// Otherwise the very same GroupData object must be in the list.
bool Selectable::HasGroup(const GroupData* group) const {
  if (!group) return true;
  return std::any_of(groups.begin(), groups.end(), [group](const auto& g) { return g.get() == group; });
}

void Selectable::Kill(float delay) {
  // The first component that takes the kill over ends it here; the delay is not handed on and
  // applies to the plain removal alone.
  for (Killable* killable : gameObject().GetComponents<Killable>())
    if (killable->KillObject()) return;
  Remove(delay);
}

void Selectable::Remove(float delay) {
  if (removed) return;
  // Set before the listeners run, so a Remove called from onRemove, or a second one during the
  // delay, does nothing.
  removed = true;
  const std::string uid = UID();
  if (SaveData* save = SaveData::Get(); save && !uid.empty()) save->RemoveAll(uid);
  if (UniqueID* id = GetUniqueID()) id->RemoveAllSubUIDs();
  onRemove.Invoke();
  gameObject().world().Destroy(&gameObject(), delay);
}

Selectable* Selectable::GetNearest(const glm::vec3& pos, float range) { return GetNearest(nullptr, pos, range); }

// Skips objects whose selection is switched off. The range is strict, so an object exactly at it
// is not found.
Selectable* Selectable::GetNearest(const GroupData* group, const glm::vec3& pos, float range) {
  Selectable* best = nullptr;
  float best_dist = range;
  for (Selectable* s : select_list) {
    if (!s->selection_active || !s->HasGroup(group)) continue;
    const float d = glm::distance(s->transform().position(), pos);
    if (d < best_dist) {
      best = s;
      best_dist = d;
    }
  }
  return best;
}

// Tests just the nearest object against its own selection_size: with size 2, a point 1.5 away hits
// and one exactly 2 away does not.
Selectable* Selectable::GetNearestBySize(const glm::vec3& pos, float range) {
  Selectable* nearest = GetNearest(pos, range);
  if (nearest && nearest->selection_active &&
      glm::distance(nearest->transform().position(), pos) < nearest->selection_size)
    return nearest;
  return nullptr;
}

std::vector<Selectable*> Selectable::GetAllGroup(const GroupData* group) {
  std::vector<Selectable*> out;
  for (Selectable* s : select_list)
    if (s->HasGroup(group)) out.push_back(s);
  return out;
}

Selectable* Selectable::GetRandom(const GroupData* group) {
  std::vector<Selectable*> all = GetAllGroup(group);
  if (all.empty()) return nullptr;
  return all[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(all.size())))];
}

// Draws without putting back, so no object comes twice. Asking for 3 from a group of 2 gives both,
// and a quantity of 0 or less gives none.
std::vector<Selectable*> Selectable::GetRandom(const GroupData* group, int quantity) {
  std::vector<Selectable*> left = GetAllGroup(group);
  std::vector<Selectable*> out;
  while (quantity-- > 0 && !left.empty()) {
    const size_t pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(left.size())));
    out.push_back(left[pick]);
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  return out;
}

// One selected object with a colonist link is enough; selected objects without a link are passed
// over.
bool Selectable::IsColonistSelected() {
  return std::any_of(selected_list.begin(), selected_list.end(), [](Selectable* s) {
    const CharacterLink* link = CharacterLink::LinkOn(s->gameObject());
    return link && link->IsColonist();
  });
}

}  // namespace Quarrow
