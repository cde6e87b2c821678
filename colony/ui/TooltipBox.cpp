/*
 * Serves two kinds of target, of which one at a time is current: each Show sets its own handle,
 * clears the other, fills the labels and opens the panel. Each update then moves the box to the
 * pointer and hides it when the current target reports no hover. Placement is split in two: the
 * outer rectangle sits at the pointer, and the inner box's pivot decides which way it extends.
 */
#include "colony/ui/TooltipBox.h"

#include <cmath>

#include "colony/ui/TooltipTarget.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(TooltipBox, "TooltipBox");

engine::PerWorld<engine::Ref<TooltipBox>> TooltipBox::instance;

void TooltipBox::OnCreate() {
  UIPanel::OnCreate();
  instance.Reset(this);
  rect.Reset(&engine::ui::EnsureRectTransform(gameObject()));
  if (engine::ui::RectTransform* inner = box.get()) {
    const glm::vec2 size = inner->size();
    // Rounded rather than cut off, so a laid out width of 349.6 is kept as 350, not 349.
    start_width = static_cast<int>(std::nearbyint(size.x));
    start_height = static_cast<int>(std::nearbyint(size.y));
  }
  if (const engine::ui::Text* body = desc.get()) start_text_size = static_cast<int>(std::nearbyint(body->font_size));
}

void TooltipBox::OnRemove() {
  if (instance.get() == this) instance.Reset(nullptr);
}

void TooltipBox::OnUpdate() {
  UIPanel::OnUpdate();
  UpdateAnchoring();
  if (TooltipTarget* target = current.get(); target && !target->IsHover()) Hide(*target);
  if (TooltipTargetUI* target = current_ui.get(); target && !target->IsHover()) Hide(*target);
}

void TooltipBox::Show(TooltipTarget& target) {
  current.Reset(&target);
  current_ui.Reset();
  Fill(target.GetTitle(), target.GetDesc(), target.GetIcon());
}

void TooltipBox::Show(TooltipTargetUI& target) {
  current_ui.Reset(&target);
  current.Reset();
  Fill(target.title, target.desc, target.icon);
}

void TooltipBox::Fill(const std::string& head, const std::string& body, const std::string& sprite) {
  if (engine::ui::Text* label = title.get()) label->SetText(head);
  if (engine::ui::Text* label = desc.get()) label->SetText(body);
  if (engine::ui::Image* image = icon.get()) {
    image->SetSprite(sprite);
    // Tests the sprite the image ended up with, not the name, so a name that yields no sprite
    // hides the picture too.
    image->gameObject().SetActive(image->sprite != nullptr);
  }
  if (engine::GameObject* costs = cost_group.get()) costs->SetActive(false);
  UIPanel::Show(false);
  // Placed at once, so the box does not wait at its previous position for the next update.
  UpdateAnchoring();
}

void TooltipBox::Hide(TooltipTarget& target) {
  // A target that lost the box to another one may still ask to hide it; that request must not
  // close the newer tooltip.
  if (current.get() != &target) return;
  current.Reset();
  UIPanel::Hide(false);
}

void TooltipBox::Hide(TooltipTargetUI& target) {
  if (current_ui.get() != &target) return;
  current_ui.Reset();
  UIPanel::Hide(false);
}

void TooltipBox::SetSize(int width, int height, int text_size) {
  if (engine::ui::RectTransform* inner = box.get()) inner->SetSize({static_cast<float>(width), static_cast<float>(height)});
  if (engine::ui::Text* body = desc.get()) body->font_size = static_cast<float>(text_size);
}

void TooltipBox::ResetSize() { SetSize(start_width, start_height, start_text_size); }

glm::vec2 TooltipBox::PivotFor(const glm::vec2& p, const glm::vec2& canvas_size) {
  // The switch lies a quarter of the canvas off centre. On 1600 x 900, x = 500 gives 500 - 400 >=
  // 0, so pivot 1 and a box extending left, while x = 300 gives 0 and extends right. For y, -300 +
  // 225 < 0 gives 0 and the box extends upwards; from -225 up it extends downwards.
  return {p.x - canvas_size.x * 0.25f >= 0 ? 1.0f : 0.0f, p.y + canvas_size.y * 0.25f >= 0 ? 1.0f : 0.0f};
}

void TooltipBox::UpdateAnchoring() {
  engine::ui::RectTransform* own = rect.get();
  engine::ui::Canvas* canvas = own ? own->rootCanvas() : nullptr;
  if (!canvas) return;
  const glm::vec3 mouse = engine::Input::mousePosition();
  const glm::vec2 p = canvas->ScreenToCanvas(glm::vec2(mouse)).value_or(glm::vec2(0));
  if (engine::ui::RectTransform* inner = box.get()) {
    inner->pivot = PivotFor(p, canvas->size());
    // With no offset of its own, the inner box has its pivot point at its anchor, so changing the
    // pivot flips it around that point.
    inner->anchored_position = glm::vec2(0);
  }
  own->anchored_position = p;
}

}  // namespace Quarrow
