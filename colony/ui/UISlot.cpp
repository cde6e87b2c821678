/*
 * Turns pointer events and a per-frame tick into the slot's callbacks. A press sets the hold and
 * drag flags; the held time, the pointer leaving or the release then settles what the press
 * becomes. Slots add themselves to a per-world list at creation and leave it on removal, and the
 * search for a drop target walks that list. Hiding is deferred: it only clears a flag, and the
 * next update deactivates the object.
 */
#include "colony/ui/UISlot.h"

#include <algorithm>

#include "colony/ui/UISlotPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(UISlot, "UISlot");

engine::PerWorld<std::vector<UISlot*>> UISlot::slot_list;

namespace {

// The double-click timer stops counting here; it only matters below 0.
constexpr float kDoubleTimerCap = 1;

// The result is compared with GetCanvasPos values, so both must be in root canvas units. On false,
// `out` is left unset.
bool ToCanvas(const engine::ui::RectTransform& rect, const glm::vec2& screen, glm::vec2& out) {
  engine::ui::Canvas* canvas = rect.rootCanvas();
  if (!canvas) return false;
  const auto p = canvas->ScreenToCanvas(screen);
  if (!p) return false;
  out = *p;
  return true;
}

}  // namespace

void UISlot::OnCreate() {
  slot_list.push_back(this);
  if (!rect) rect.Reset(&engine::ui::EnsureRectTransform(gameObject()));
  if (!parent) parent.Reset(gameObject().GetComponentInParent<UISlotPanel>());
}

void UISlot::OnRemove() { std::erase(slot_list.value(), this); }

void UISlot::OnDisable() {
  // A press cannot outlive the slot's object: no long press or drag waits for it when shown again.
  is_holding = false;
  can_drag = false;
  is_dragging = false;
}

void UISlot::OnUpdate() {
  const float dt = engine::Time::unscaledDeltaTime();
  if (double_timer < kDoubleTimerCap) double_timer += dt;
  if (is_holding) {
    holding_timer += dt;
    // Clearing `can_drag` here keeps a later exit of the still pressed pointer from starting a
    // drag.
    if (holding_timer > kLongPressTime) {
      can_click = false;
      is_holding = false;
      can_drag = false;
      onClickLong.Invoke(this);
    }
  }
  if (!active) gameObject().SetActive(false);
}

void UISlot::OnPointerDown(const engine::ui::PointerEventData& e) {
  is_holding = true;
  can_drag = true;
  is_dragging = false;
  can_click = true;
  holding_timer = 0;
  if (e.button == engine::ui::PointerButton::Left) {
    if (double_timer < 0) {
      // Zero closes the double-click window, so a third quick press counts as a new click.
      double_timer = 0;
      onClickDouble.Invoke(this);
    } else {
      // Counts up from -0.3: a second press 0.2 s later finds about -0.1 and is a double click,
      // one 0.4 s later finds about 0.1 and is a click. The first press of a double click has
      // therefore already raised onClick.
      double_timer = -kDoubleClickTime;
      onClick.Invoke(this);
    }
  } else if (e.button == engine::ui::PointerButton::Right) {
    onClickRight.Invoke(this);
  }
}

void UISlot::OnPointerUp(const engine::ui::PointerEventData& e) {
  is_holding = false;
  can_drag = false;
  if (!is_dragging) return;
  // Cleared before the callbacks, so GetDrag no longer finds this slot while they run. onDragEnd
  // comes for every finished drag, onDragTo only when there is a target.
  is_dragging = false;
  onDragEnd.Invoke(this);
  glm::vec2 drop;
  if (!rect || !ToCanvas(*rect, e.position, drop)) return;
  // The dragged slot is in the list too; when it is itself the nearest one, the release counts as
  // no drop.
  UISlot* target = GetNearestActive(drop, kDropRange);
  if (target && target != this) onDragTo.Invoke(this, target);
}

void UISlot::OnPointerEnter(const engine::ui::PointerEventData&) { onMouseEnter.Invoke(this); }

void UISlot::OnPointerExit(const engine::ui::PointerEventData&) {
  is_holding = false;
  onMouseExit.Invoke(this);
  // Still set only if the press was neither released nor turned into a long press.
  if (can_drag) {
    can_drag = false;
    is_dragging = true;
    onDragStart.Invoke(this);
  }
}

void UISlot::Show() {
  active = true;
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
}

// A Show before the next update cancels this, and the object is never deactivated.
void UISlot::Hide() { active = false; }

UISlotPanel* UISlot::GetParent() const { return parent.get(); }

bool UISlot::IsVisible() const {
  if (!gameObject().activeInHierarchy()) return false;
  const UISlotPanel* panel = parent.get();
  return !panel || panel->IsVisible();
}

bool UISlot::GetCanvasPos(glm::vec2& out) const {
  engine::ui::RectTransform* own = rect.get();
  engine::ui::Canvas* canvas = own ? own->rootCanvas() : nullptr;
  engine::ui::RectTransform* root = canvas ? canvas->rectTransform() : nullptr;
  if (!root) return false;
  // The slot's world point in the canvas rectangle's units: screen pixels over the canvas scale
  // under a screen canvas, the canvas plane's units under a world one.
  out = root->WorldToLocal(own->position());
  return true;
}

UISlot* UISlot::GetNearestActive(const glm::vec2& canvas_pos, float range) {
  UISlot* best = nullptr;
  float best_dist = range;
  for (UISlot* slot : slot_list) {
    if (!slot->gameObject().activeInHierarchy()) continue;
    glm::vec2 pos;
    if (!slot->GetCanvasPos(pos)) continue;
    const float dist = glm::distance(pos, canvas_pos);
    if (dist < best_dist) {
      best = slot;
      best_dist = dist;
    }
  }
  return best;
}

UISlot* UISlot::GetDrag() {
  for (UISlot* slot : slot_list)
    if (slot->is_dragging) return slot;
  return nullptr;
}

}  // namespace Quarrow
