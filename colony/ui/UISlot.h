#pragma once
// The base of grid cells (item, craft, building and shop slots): uniform gestures from the
// pointer. A left press is a click, or a double click when it comes less than 0.3 s after the
// previous one; holding past 0.5 s is a long press (once, and the press then neither clicks
// again nor drags); the pressed pointer leaving the slot starts a drag, and letting go drops it
// on the nearest active slot within 50 canvas units. Timers run on unscaled time.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class UISlotPanel;

class UISlot : public engine::Component,
               public engine::ui::PointerDownHandler,
               public engine::ui::PointerUpHandler,
               public engine::ui::PointerEnterHandler,
               public engine::ui::PointerExitHandler {
 public:
  static constexpr float kDoubleClickTime = 0.3f;  // seconds between two left presses
  static constexpr float kLongPressTime = 0.5f;    // seconds held
  static constexpr float kDropRange = 50;          // canvas units

  int index = -1;  // place in the owning panel's `slots`; -1 until the panel numbers it
  engine::CallbackList<UISlot*> onClick, onClickRight, onClickLong, onClickDouble;
  engine::CallbackList<UISlot*> onMouseEnter, onMouseExit, onDragStart, onDragEnd;
  engine::CallbackList<UISlot*, UISlot*> onDragTo;  // (dragged slot, slot dropped on)
  engine::Ref<engine::ui::RectTransform> rect;  // found at creation
  engine::Ref<UISlotPanel> parent;              // the nearest panel above it, found at creation
  bool active = true;    // false: the object hides itself on its next frame
  bool selected = false;  // the keyboard selection mark
  bool key_hover = false;
  bool is_holding = false, can_drag = false, is_dragging = false, can_click = false;
  float holding_timer = 0;  // seconds held
  float double_timer = 0;   // below 0 while a second press would be a double click

  static engine::PerWorld<std::vector<UISlot*>> slot_list;  // every live slot, in creation order

  void OnCreate() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnRemove() override;
  void OnPointerDown(const engine::ui::PointerEventData& e) override;
  void OnPointerUp(const engine::ui::PointerEventData& e) override;
  void OnPointerEnter(const engine::ui::PointerEventData& e) override;
  void OnPointerExit(const engine::ui::PointerEventData& e) override;

  void Show();
  void Hide();
  void SelectSlot() { selected = true; }
  void UnselectSlot() { selected = false; }
  void SetSelected(bool sel) { selected = sel; }
  bool IsSelected() const { return selected; }
  // Its object is active and it has no panel or the panel is visible.
  bool IsVisible() const;
  bool IsDrag() const { return is_dragging; }
  engine::ui::RectTransform* GetRect() const { return rect.get(); }
  UISlotPanel* GetParent() const;
  // Its pivot in the units of its root canvas; none without a canvas.
  bool GetCanvasPos(glm::vec2& out) const;

  // The slot active in the scene nearest to `canvas_pos` strictly within `range`; the earlier
  // one wins a tie. None when there is none.
  static UISlot* GetNearestActive(const glm::vec2& canvas_pos, float range);
  // The first slot being dragged, or none.
  static UISlot* GetDrag();

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("onClick", &UISlot::onClick);
    t.Field("onClickRight", &UISlot::onClickRight);
    t.Field("onClickLong", &UISlot::onClickLong);
    t.Field("onClickDouble", &UISlot::onClickDouble);
    t.Field("onMouseEnter", &UISlot::onMouseEnter);
    t.Field("onMouseExit", &UISlot::onMouseExit);
    t.Field("onDragStart", &UISlot::onDragStart);
    t.Field("onDragEnd", &UISlot::onDragEnd);
    t.Field("onDragTo", &UISlot::onDragTo);
    t.Field("active", &UISlot::active);
    t.Method("Show", &UISlot::Show);
    t.Method("Hide", &UISlot::Hide);
  }
};

}  // namespace Quarrow
