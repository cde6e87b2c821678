/*
 * Each update writes the ratio to the slider or, without one, to the image. Ratio does not clamp
 * its result: value 3 with maximum 2 gives 1.5.
 */
#include "colony/ui/ProgressBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ProgressBar, "ProgressBar");

namespace {

constexpr float kSmallestMax = 0.01f;

}  // namespace

float ProgressBar::Ratio() const { return value / std::max(value_max, kSmallestMax); }

void ProgressBar::OnUpdate() {
  const float ratio = Ratio();
  if (engine::ui::Slider* bar = slider.get())
    bar->SetValueWithoutNotify(ratio);
  else if (engine::ui::Image* image = fill.get())
    image->fill_amount = ratio;
}

}  // namespace Quarrow
