/*
 * Fills one gauge row from whichever setter ran last: SetAttribute and SetLevel each write the
 * title, the number and the bar, clear what the other one stored and switch the object on at once.
 * Hide only drops the active flag and OnUpdate switches the object off later, so a caller can hide
 * a row and refill it in one go without the object going off in between.
 */
#include "colony/ui/AttributeUI.h"

#include <cmath>
#include <sstream>

#include "colony/content/AttributeData.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(AttributeUI, "AttributeUI");

std::string AttributeUI::ValueText(float value, float maximum) {
  // nearbyint rounds in the default mode, to nearest with halves to even: 37.5 -> 38, 36.5 -> 36.
  const double rounded = std::isfinite(value) ? std::nearbyint(static_cast<double>(value)) : 0.0;
  // Default stream precision prints a maximum of 100 as "100" and 62.5 as "62.5". A value that is
  // not finite has become 0 above, since casting it to an integer would be undefined.
  std::ostringstream out;
  out << static_cast<long long>(rounded) << " / " << maximum;
  return out.str();
}

void AttributeUI::OnUpdate() {
  if (!active) gameObject().SetActive(false);
}

void AttributeUI::SetAttribute(AttributeType attribute, float value, float maximum) {
  const std::shared_ptr<AttributeData> definition = AttributeData::Get(attribute);
  // Leaves the row untouched, so one that was hidden just before stays hidden.
  if (!definition) return;
  type = attribute;
  level = nullptr;
  if (engine::ui::Text* label = title.get()) label->text = definition->title;
  if (engine::ui::Text* label = value_text.get()) label->text = ValueText(value, maximum);
  if (ProgressBar* bar = progress.get()) {
    bar->value = value;
    bar->value_max = maximum;
  }
  active = true;
  gameObject().SetActive(true);
}

void AttributeUI::SetLevel(const std::shared_ptr<LevelData>& definition, int value, int maximum) {
  if (!definition) return;
  type = AttributeType::None;
  level = definition;
  if (engine::ui::Text* label = title.get()) label->text = definition->title;
  if (engine::ui::Text* label = value_text.get()) label->text = std::to_string(value);
  if (ProgressBar* bar = progress.get()) {
    bar->value = static_cast<float>(value);
    bar->value_max = static_cast<float>(maximum);
  }
  active = true;
  gameObject().SetActive(true);
}

void AttributeUI::SetLow(bool low) {
  ProgressBar* bar = progress.get();
  engine::ui::Image* fill = bar ? bar->fill.get() : nullptr;
  const std::shared_ptr<engine::ui::Sprite>& sprite = low ? low_sprite : high_sprite;
  if (fill && sprite) fill->sprite = sprite;
}

void AttributeUI::Hide() {
  type = AttributeType::None;
  level = nullptr;
  active = false;
}

}  // namespace Quarrow
