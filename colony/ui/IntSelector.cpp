#include "colony/ui/IntSelector.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(IntSelector, "IntSelector");

void IntSelector::SetValue(int v) {
  value = v;
  onChange.Invoke(value);
  Refresh();
}

void IntSelector::OnClickLeft() { Step(-1); }
void IntSelector::OnClickRight() { Step(1); }

void IntSelector::Step(int by) {
  // In 64 bits: a value set by code at the end of the int range still steps without overflow.
  const long long next = static_cast<long long>(value) + by;
  value = static_cast<int>(std::clamp<long long>(next, value_min, std::max(value_min, value_max)));
  onChange.Invoke(value);
  Refresh();
}

void IntSelector::Refresh() {
  if (engine::ui::Text* label = value_text.get()) label->SetText(std::to_string(value));
}

}  // namespace Quarrow
