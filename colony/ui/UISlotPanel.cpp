/*
 * Binds the authored slots to the panel once, at creation, and forwards their callbacks, so
 * listeners can subscribe to the panel alone. Keyboard selection is stored as a slot index and
 * looked up on each use, so it may name no slot. Focus is a flag on each panel, kept exclusive by
 * clearing it on every panel in the per-world list first.
 */
#include "colony/ui/UISlotPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(UISlotPanel, "UISlotPanel");

engine::PerWorld<std::vector<UISlotPanel*>> UISlotPanel::slot_panels;

void UISlotPanel::OnCreate() {
  UIPanel::OnCreate();
  slot_panels.push_back(this);
  int next = 0;
  for (const engine::Ref<UISlot>& ref : slots) {
    UISlot* slot = ref.get();
    // Advances for empty entries too, so an index is the position in `slots`: with the second of
    // three entries empty, the others get 0 and 2.
    ++next;
    if (!slot) continue;
    slot->index = next - 1;
    slot->onClick.Add([this](UISlot* s) { onClickSlot.Invoke(s); }, this);
    slot->onClickRight.Add([this](UISlot* s) { onRightClickSlot.Invoke(s); }, this);
    slot->onClickLong.Add([this](UISlot* s) { onLongClickSlot.Invoke(s); }, this);
    slot->onClickDouble.Add([this](UISlot* s) { onDoubleClickSlot.Invoke(s); }, this);
    slot->onDragStart.Add([this](UISlot* s) { onDragStart.Invoke(s); }, this);
    slot->onDragEnd.Add([this](UISlot* s) { onDragEnd.Invoke(s); }, this);
    slot->onDragTo.Add([this](UISlot* from, UISlot* to) { onDragTo.Invoke(from, to); }, this);
  }
}

void UISlotPanel::OnRemove() { std::erase(slot_panels.value(), this); }

void UISlotPanel::OnUpdate() {
  UIPanel::OnUpdate();
  timer += engine::Time::unscaledDeltaTime();
  if (IsVisible() && timer > refresh_rate) {
    // Restarts from 0 instead of subtracting the rate: a 0.35 s frame at a rate of 0.1 gives one
    // refresh, not three.
    timer = 0;
    RefreshPanel();
  }
}

void UISlotPanel::Focus() {
  UnfocusAll();
  focused = true;
  if (GetSlot(selection_index)) return;
  for (const engine::Ref<UISlot>& ref : slots)
    if (const UISlot* first = ref.get()) {
      // Not necessarily 0: when the first entry is empty, the selection moves to 1.
      selection_index = first->index;
      return;
    }
}

UISlot* UISlotPanel::GetSlot(int index) const {
  for (const engine::Ref<UISlot>& ref : slots)
    if (UISlot* slot = ref.get(); slot && slot->index == index) return slot;
  return nullptr;
}

UISlot* UISlotPanel::GetDragSlot() const {
  for (const engine::Ref<UISlot>& ref : slots)
    if (UISlot* slot = ref.get(); slot && slot->IsDrag()) return slot;
  return nullptr;
}

// Looks at each slot's own flag, so slots of a hidden panel still count, as does a slot told to
// hide until its next update.
int UISlotPanel::CountActiveSlots() const {
  return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](const engine::Ref<UISlot>& ref) {
    const UISlot* slot = ref.get();
    return slot && slot->gameObject().activeSelf();
  }));
}

bool UISlotPanel::IsSelectedValid() const {
  const UISlot* slot = GetSelectSlot();
  return slot && slot->IsVisible();
}

// Not the opposite of IsSelectedValid: both are false when the selection names no slot.
bool UISlotPanel::IsSelectedInvisible() const {
  const UISlot* slot = GetSelectSlot();
  return slot && !slot->IsVisible();
}

void UISlotPanel::UnfocusAll() {
  for (UISlotPanel* panel : slot_panels) panel->focused = false;
}

UISlotPanel* UISlotPanel::GetFocusedPanel() {
  for (UISlotPanel* panel : slot_panels)
    if (panel->focused) return panel;
  return nullptr;
}

}  // namespace Quarrow
