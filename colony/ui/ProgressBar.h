#pragma once
// A bar showing value / value_max (at least 0.01, so an unset maximum shows a full bar rather
// than dividing by zero): a slider when it has one, else the fill amount of its image.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace Quarrow {

class ProgressBar : public engine::Component {
 public:
  float value = 0;
  float value_max = 1;
  engine::Ref<engine::ui::Image> fill;
  engine::Ref<engine::ui::Slider> slider;

  float Ratio() const;
  void OnUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("value", &ProgressBar::value);
    t.Field("value_max", &ProgressBar::value_max);
    t.Field("fill", &ProgressBar::fill);
    t.Field("slider", &ProgressBar::slider);
  }
};

}  // namespace Quarrow
