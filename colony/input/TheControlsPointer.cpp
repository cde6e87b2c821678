// The pointer half of TheControls: where the pointer is over the world and the interface, and
// what its presses do there.
#include "colony/input/TheControls.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "colony/buildings/Buildable.h"
#include "colony/core/PhysicsTool.h"
#include "colony/world/CharacterLink.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UISystem.h"

namespace Quarrow {

namespace {

constexpr float kFloorRayLength = 1000;
constexpr float kClickedSelectRange = 999;
constexpr float kBuildRotateSpeed = 90;  // degrees per second while a rotation key is held

bool IsColonist(const Selectable* select) {
  if (!select) return false;
  const CharacterLink* link = CharacterLink::LinkOn(select->gameObject());
  return link && link->IsColonist();
}

// A preview switches its Selectable off: it is not there to be picked.
Selectable* Pickable(Selectable* select) { return select && select->isActiveAndEnabled() ? select : nullptr; }

// The object the pointer's ray hits first answers pointer presses itself (a slot marker opens its build
// information), so the press is its, not the world's.
bool TakesPressItself(const engine::Ray& ray) {
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray.origin, ray.direction, engine::Physics::kInfinity,
                                engine::Physics::kDefaultRaycastLayers, engine::QueryTriggers::Collide, hit))
    return false;
  for (const engine::GameObject* o = hit.game_object.get(); o; o = o->parent())
    for (const std::shared_ptr<engine::Component>& c : o->components())
      if (dynamic_cast<engine::ui::PointerClickHandler*>(c.get()) ||
          dynamic_cast<engine::ui::PointerDownHandler*>(c.get()))
        return true;
  return false;
}

glm::vec2 MousePosition() {
  const glm::vec3 p = engine::Input::mousePosition();
  return {p.x, p.y};
}

}  // namespace

// ---- where the pointer is

glm::vec2 TheControls::GetMousePosition() const { return finger_ ? *finger_ : MousePosition(); }

engine::Ray TheControls::GetScreenRay(const glm::vec2& screen) const {
  if (engine::Camera* camera = engine::Camera::main()) return camera->ScreenPointToRay(glm::vec3(screen, 0.0f));
  return engine::Ray{};
}

engine::Ray TheControls::GetMouseRay() const { return GetScreenRay(GetMousePosition()); }

glm::vec3 TheControls::GetWorldPosAt(const glm::vec2& screen, bool* hit_floor) const {
  const engine::Ray ray = GetScreenRay(screen);
  const glm::vec3 dir = ray.direction * kFloorRayLength;
  if (hit_floor) {
    glm::vec3 point;
    *hit_floor = PhysicsTool::RaycastFloorPos(ray.origin, dir, floor_layer, point);
    if (*hit_floor) return point;
  }
  return PhysicsTool::RaycastFloorPos(ray.origin, dir, floor_layer);
}

glm::vec3 TheControls::GetMouseWorldPos() const { return GetWorldPosAt(GetMousePosition()); }

bool TheControls::IsMouseHitFloor() const {
  bool hit = false;
  GetWorldPosAt(GetMousePosition(), &hit);
  return hit;
}

std::optional<glm::vec3> TheControls::GetFloorPosition() const {
  bool hit = false;
  const glm::vec3 point = GetWorldPosAt(GetMousePosition(), &hit);
  if (!hit) return std::nullopt;
  return point;
}

Selectable* TheControls::GetClickedSelectAt(const glm::vec2& screen) const {
  if (Selectable* near = Pickable(Selectable::GetNearestBySize(GetWorldPosAt(screen), kClickedSelectRange)))
    return near;
  return Pickable(Selectable::GetRaycast(GetScreenRay(screen)));
}

Selectable* TheControls::GetClickedSelect() const { return GetClickedSelectAt(GetMousePosition()); }

bool TheControls::IsOverUIAt(const glm::vec2& screen) const {
  const engine::ui::UISystem* ui = engine::ui::UISystem::Current();
  return ui && ui->RaycastUI(screen).has_value();
}

bool TheControls::IsMouseOverUI() const { return IsOverUIAt(GetMousePosition()); }

// ---- what presses do

void TheControls::ReadPointer() {
  using engine::Input;
  finger_.reset();
  if (Input::touchCount() > 0) finger_ = Input::GetTouch(0).position;

  // A finger held on the world counts as the primary button (the preview shows while it is down).
  bool finger_held = false;
  if (finger_) {
    const engine::Touch touch = Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) finger_on_world_ = !IsOverUIAt(touch.position);
    finger_held = finger_on_world_ && touch.phase != engine::TouchPhase::Ended &&
                  touch.phase != engine::TouchPhase::Canceled;
    if (!finger_held) finger_on_world_ = false;
  } else {
    finger_on_world_ = false;
  }

  const glm::vec2 mouse = MousePosition();
  // A mouse standing in for a finger reaches the world as taps only, not twice.
  const bool primary = !Input::mouseStandsInForTouch();
  if (primary && Input::GetMouseButtonDown(0) && !IsOverUIAt(mouse)) {
    mouse_down_ = true;
    press_screen_ = mouse;
    press_moved_ = false;
    if (select_mode == SelectMode::Select) {
      selecting = true;
      selection_start = selection_end = GetWorldPosAt(mouse);
    }
  }
  if (primary && Input::GetMouseButton(0)) {
    if (mouse_down_ && glm::distance(mouse, press_screen_) > kClickDistance) press_moved_ = true;
    selection_end = GetWorldPosAt(mouse);
  }
  if (primary && Input::GetMouseButtonUp(0)) {
    if (mouse_down_ && !press_moved_) {
      selecting = false;
      ClickWorld(mouse, nullptr);
    } else if (selecting) {
      SelectObjects();
    }
    mouse_down_ = false;
    // Every release, also of a press on the interface: whoever waits for the button to come up hears it.
    onRelease.Invoke(GetWorldPosAt(mouse));
  }

  if (Input::GetMouseButtonDown(1) && !IsOverUIAt(mouse)) {
    mouse_hold_right = true;
    right_press_screen_ = mouse;
    right_dragging_ = false;
  }
  // A right press that leaves the click distance pans the view and is no click when let go.
  if (mouse_hold_right && glm::distance(mouse, right_press_screen_) > kClickDistance) right_dragging_ = true;
  // The pointer's move since the last frame, once a drag has begun: not the jump to where it began.
  const bool was_middle = middle_dragging_;
  if (Input::GetMouseButtonDown(2) && !IsOverUIAt(mouse)) middle_dragging_ = true;
  if (!Input::GetMouseButton(2) && !Input::GetMouseButtonDown(2)) middle_dragging_ = false;
  if ((right_dragging_ && mouse_hold_right) || (middle_dragging_ && was_middle)) drag_move = mouse - last_mouse_;
  last_mouse_ = mouse;
  if (Input::GetMouseButtonUp(1) && mouse_hold_right) {
    mouse_hold_right = false;
    if (!right_dragging_) RightClickWorld(mouse);
    right_dragging_ = false;
  }
  if (!Input::GetMouseButton(1) && !Input::GetMouseButtonUp(1)) mouse_hold_right = right_dragging_ = false;

  mouse_hold_left = mouse_down_ || finger_held;
  FollowPointerWithPreview();
}

void TheControls::FollowPointerWithPreview() {
  if (select_mode != SelectMode::Build) return;
  Buildable* preview = selected_buildable.get();
  if (!preview || preview->killed) return;
  engine::Transform& t = preview->transform();
  if (mouse_hold_left)
    if (std::optional<glm::vec3> point = GetFloorPosition()) t.SetPosition(*point);
  if (rotate_build != 0) {
    const float degrees = rotate_build * kBuildRotateSpeed * engine::Time::deltaTime();
    t.SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * t.rotation());
  }
}

void TheControls::PlacePreview(const glm::vec2& screen) {
  Buildable* preview = selected_buildable.get();
  if (!preview || preview->killed || !preview->IsBuilding()) return;
  // The preview follows a held pointer; a tap may have come and gone between two frames.
  bool hit = false;
  const glm::vec3 point = GetWorldPosAt(screen, &hit);
  if (hit) preview->transform().SetPosition(point);
  preview->FinishBuild();
}

bool TheControls::IsOrderClick(const Selectable* target) const {
  return Selectable::IsColonistSelected() && !IsColonist(target);
}

void TheControls::ClickWorld(const glm::vec2& screen, Selectable* target) {
  if (IsOverUIAt(screen) || TakesPressItself(GetScreenRay(screen))) return;
  const glm::vec3 wpos = GetWorldPosAt(screen);
  onClick.Invoke(wpos);
  if (select_mode == SelectMode::Build) {
    onClickFloor.Invoke(wpos);
    PlacePreview(screen);
    return;
  }
  // Seen from the side, the floor under the pointer lies well behind what the pointer is on, so
  // what the ray meets first comes before the nearest to that floor point.
  if (!target) target = Pickable(Selectable::GetRaycast(GetScreenRay(screen)));
  if (!target) target = GetClickedSelectAt(screen);
  selecting = false;
  if (IsOrderClick(target)) {
    if (target) onRClickSelect.Invoke(target, wpos);
    else onRClickFloor.Invoke(wpos);
    return;
  }
  if (!IsShiftHold()) Selectable::UnselectAll();
  if (target) target->Select();
  onSelect.Invoke();
  if (target) onClickSelect.Invoke(target, wpos);
  else onClickFloor.Invoke(wpos);
}

void TheControls::RightClickWorld(const glm::vec2& screen) {
  if (IsOverUIAt(screen) || TakesPressItself(GetScreenRay(screen))) return;
  onRClick.Invoke(GetWorldPosAt(screen));
  if (select_mode == SelectMode::Build) {
    if (Buildable* preview = selected_buildable.get(); preview && !preview->killed) preview->CancelBuild();
    else SetSelectMode();
    return;
  }
  Selectable::UnselectAll();
}

void TheControls::SelectObjects() {
  selecting = false;
  if (IsSelectionBox()) {
    // A box picks the colonists standing in it; one with nobody in it is no reason to lose the
    // selection (a drag that only meant to look around).
    std::vector<Selectable*> inside;
    const glm::vec2 lo(std::min(selection_start.x, selection_end.x), std::min(selection_start.z, selection_end.z));
    const glm::vec2 hi(std::max(selection_start.x, selection_end.x), std::max(selection_start.z, selection_end.z));
    for (Selectable* select : Selectable::GetAll()) {
      const glm::vec3 p = select->transform().position();
      if (Pickable(select) && IsColonist(select) && p.x >= lo.x && p.x <= hi.x && p.z >= lo.y && p.z <= hi.y)
        inside.push_back(select);
    }
    if (inside.empty()) return;
    if (!IsShiftHold()) Selectable::UnselectAll();
    for (Selectable* select : inside) select->Select();
    onSelect.Invoke();
    return;
  }
  if (!IsShiftHold()) Selectable::UnselectAll();
  if (Selectable* target = GetClickedSelect()) target->Select();
  onSelect.Invoke();
}

}  // namespace Quarrow
