/*
 * Decides when a hovered object or interface element gets the tooltip box, and what the box says.
 * Pointer events only set the hover flag and restart the timer; OnUpdate counts the rest, then
 * calls the box's Show and SetSize once. Hiding is left to the box, which reads the hover flag in
 * its own update.
 */
#include "colony/ui/TooltipTarget.h"

#include <memory>

#include "colony/buildings/Construction.h"
#include "colony/content/ColonistData.h"
#include "colony/content/ConstructionData.h"
#include "colony/core/TheGame.h"
#include "colony/ui/TooltipBox.h"
#include "colony/world/CSObject.h"
#include "colony/world/Item.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(TooltipTarget, "TooltipTarget");
ENGINE_REGISTER_TYPE(TooltipTargetUI, "TooltipTargetUI");

namespace {

// Counts the rest and reports when the box should show the target.
bool RestedLongEnough(bool hover, float& timer, float delay) {
  // Requiring an instance here lets both OnUpdate methods use the box without a null check.
  if (!hover || TheGame::IsMobile() || !TooltipBox::instance) return false;
  // Unscaled time keeps tooltips working while the game is paused. With a delay of 0.5 and frames
  // of 0.2 s the timer reads 0.2, 0.4, 0.6, so the third frame shows the box.
  timer += engine::Time::unscaledDeltaTime();
  return timer > delay;
}

}  // namespace

void TooltipTarget::OnCreate() {
  construction_.Reset(GetComponent<Construction>());
  item_.Reset(GetComponent<Item>());
  // An object can carry several CSObject components; the first one whose data is a colonist kind
  // is kept.
  for (CSObject* object : gameObject().GetComponents<CSObject>())
    if (std::dynamic_pointer_cast<ColonistData>(object->GetData())) {
      colonist_.Reset(object);
      break;
    }
}

// An object switched off under the pointer must not count as hovered; the box sees the cleared
// flag and hides.
void TooltipTarget::OnDisable() {
  hover = false;
  timer = 0;
}

void TooltipTarget::OnUpdate() {
  if (!RestedLongEnough(hover, timer, delay)) return;
  TooltipBox* box = TooltipBox::instance.get();
  // The rest stays long enough on later frames too; without this check the box would be refilled
  // and raise onShow on each of them.
  if (box->current.get() == this) return;
  box->Show(*this);
  box->SetSize(width, height, text_size);
}

void TooltipTarget::OnPointerEnter(const engine::ui::PointerEventData&) {
  hover = true;
  timer = 0;
}

void TooltipTarget::OnPointerExit(const engine::ui::PointerEventData&) {
  hover = false;
  timer = 0;
}

// Building comes before colonist, and colonist before item. A component without data falls through
// to the next, but a kind with an empty title ends the search with "".
std::string TooltipTarget::AutomaticTitle() const {
  if (const Construction* building = construction_.get(); building && building->data) return building->data->title;
  if (const CSObject* colonist = colonist_.get())
    if (auto kind = std::dynamic_pointer_cast<ColonistData>(colonist->GetData())) return kind->title;
  if (const Item* loose = item_.get(); loose && loose->data) return loose->data->title;
  return "";
}

std::string TooltipTarget::GetTitle() const {
  // An Automatic target with no kind to name falls back to its own title.
  if (type == TooltipTargetType::Automatic)
    if (std::string kind = AutomaticTitle(); !kind.empty()) return kind;
  return title;
}

std::string TooltipTarget::GetDesc() const {
  if (type == TooltipTargetType::Automatic)
    if (std::string kind = AutomaticTitle(); !kind.empty()) return kind;
  return desc;
}

void TooltipTargetUI::OnDisable() {
  hover = false;
  timer = 0;
}

void TooltipTargetUI::OnUpdate() {
  if (!RestedLongEnough(hover, timer, delay)) return;
  TooltipBox* box = TooltipBox::instance.get();
  if (box->current_ui.get() == this) return;
  box->Show(*this);
  box->SetSize(width, height, text_size);
}

void TooltipTargetUI::OnPointerEnter(const engine::ui::PointerEventData&) {
  hover = true;
  timer = 0;
}

void TooltipTargetUI::OnPointerExit(const engine::ui::PointerEventData&) {
  hover = false;
  timer = 0;
}

engine::ui::Canvas* TooltipTargetUI::GetCanvas() const {
  const engine::ui::RectTransform* own = GetRect();
  return own ? own->rootCanvas() : nullptr;
}

}  // namespace Quarrow
