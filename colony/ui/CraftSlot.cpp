/*
 * Shows either a craft or a group in one slot. Both SetSlot overloads end in Reset, which writes
 * the labels, shows the slot and clears the highlight and dimming of its previous use. SetValid
 * and SetHighlight therefore have to come after SetSlot.
 */
#include "colony/ui/CraftSlot.h"

#include "colony/ui/SlotLabels.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(CraftSlot, "CraftSlot");

namespace {

constexpr float kInvalidAlpha = 0.5f;

}  // namespace

void CraftSlot::OnCreate() {
  UISlot::OnCreate();
  if (!canvas_group) canvas_group.Reset(GetComponent<engine::ui::CanvasGroup>());
  // The timer restarts on entry and keeps its value after the exit, so it means something only
  // while `hover` is set.
  onMouseEnter.Add([this](UISlot*) { hover = true; timer = 0; }, this);
  onMouseExit.Add([this](UISlot*) { hover = false; }, this);
}

void CraftSlot::OnDisable() {
  UISlot::OnDisable();
  // Clears the flag even if no exit event arrives, so a slot enabled again does not go on
  // counting.
  hover = false;
}

void CraftSlot::OnUpdate() {
  UISlot::OnUpdate();
  if (hover) timer += engine::Time::unscaledDeltaTime();
}

void CraftSlot::SetSlot(const std::shared_ptr<CraftData>& craft, int count) {
  item = craft;
  // At most one of `item` and `group` is set, so a reused slot never reports what it held before.
  group = nullptr;
  Reset(craft ? craft->icon : std::string(), craft ? craft->title : std::string(), count);
}

void CraftSlot::SetSlot(const std::shared_ptr<GroupData>& craft_group, int count) {
  item = nullptr;
  group = craft_group;
  Reset(craft_group ? craft_group->icon : std::string(), craft_group ? craft_group->title : std::string(), count);
}

void CraftSlot::Reset(const std::string& sprite, const std::string& text, int count) {
  SetSlotLabels(icon.get(), title.get(), quantity.get(), sprite, text, count);
  valid = true;
  Show();
  SetHighlight(false);
  if (engine::ui::CanvasGroup* own = canvas_group.get()) own->alpha = 1;
}

void CraftSlot::SetValid(bool v) {
  valid = v;
  if (engine::ui::CanvasGroup* own = canvas_group.get()) own->alpha = v ? 1.0f : kInvalidAlpha;
}

void CraftSlot::SetQuantityValid(bool v) {
  if (engine::ui::Text* label = quantity.get()) label->color = v ? engine::Color::White() : engine::Color{1, 0, 0, 1};
}

void CraftSlot::SetHighlight(bool v) {
  // Switches the image's whole object, so the highlight needs an object of its own.
  if (engine::ui::Image* image = highlight.get()) image->gameObject().SetActive(v);
}

}  // namespace Quarrow
