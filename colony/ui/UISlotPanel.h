#pragma once
// A panel made of slots: numbers its authored slots, passes their gestures on as its own
// callback lists (enter and exit stay the slots'), and refreshes itself every `refresh_rate`
// seconds while visible. One slot panel at a time has the keyboard focus.
#include <vector>

#include "colony/ui/UIPanel.h"
#include "colony/ui/UISlot.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class UISlotPanel : public UIPanel {
 public:
  float refresh_rate = 0.1f;  // seconds between two RefreshPanel calls while visible
  std::vector<engine::Ref<UISlot>> slots;
  engine::CallbackList<UISlot*> onClickSlot, onRightClickSlot, onLongClickSlot, onDoubleClickSlot;
  engine::CallbackList<UISlot*> onDragStart, onDragEnd;
  engine::CallbackList<UISlot*, UISlot*> onDragTo;
  int selection_index = 0;  // the `index` of the keyboard-selected slot
  bool unfocus_when_out = false;
  bool focused = false;
  float timer = 0;  // seconds since the last refresh

  static engine::PerWorld<std::vector<UISlotPanel*>> slot_panels;  // every live slot panel, in creation order

  void OnCreate() override;
  void OnUpdate() override;
  void OnRemove() override;

  // What the panel shows, redrawn; nothing in the base.
  virtual void RefreshPanel() {}
  void SlowUpdate() { RefreshPanel(); }
  // Takes the keyboard focus from every other slot panel; a selection that names no slot moves
  // to the first one (an empty panel keeps its index).
  void Focus();
  UISlot* GetSelectSlot() const { return GetSlot(selection_index); }
  // The slot whose `index` is `index`, or none.
  UISlot* GetSlot(int index) const;
  // The first of its slots being dragged, or none.
  UISlot* GetDragSlot() const;
  int CountActiveSlots() const;
  // The selected slot exists and is visible / exists and is not visible.
  bool IsSelectedValid() const;
  bool IsSelectedInvisible() const;

  static void UnfocusAll();
  static UISlotPanel* GetFocusedPanel();
  static const std::vector<UISlotPanel*>& GetAll() { return slot_panels; }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    UIPanel::Describe(t);
    t.Field("refresh_rate", &UISlotPanel::refresh_rate);
    t.Field("slots", &UISlotPanel::slots);
    t.Field("onClickSlot", &UISlotPanel::onClickSlot);
    t.Field("onRightClickSlot", &UISlotPanel::onRightClickSlot);
    t.Field("onLongClickSlot", &UISlotPanel::onLongClickSlot);
    t.Field("onDoubleClickSlot", &UISlotPanel::onDoubleClickSlot);
    t.Field("onDragStart", &UISlotPanel::onDragStart);
    t.Field("onDragEnd", &UISlotPanel::onDragEnd);
    t.Field("onDragTo", &UISlotPanel::onDragTo);
    t.Field("unfocus_when_out", &UISlotPanel::unfocus_when_out);
    t.Method("Focus", &UISlotPanel::Focus);
  }
};

}  // namespace Quarrow
