#pragma once
// The hit-point bar a damaged object shows above itself: its fill is the target's HP / MaxHP, it
// is visible while that is below 0.999, and it removes its own object once the target is dead or
// gone. The shown state (`ratio`, `alpha`) is kept here and copied to the fill image and the
// canvas group when the bar has them, so it reads the same with or without a canvas.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Quarrow {

class Destructible;

class HPBar : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> fill;  // its fill amount shows the ratio; may be none
  // The object whose hit points it shows; when unset at creation, the nearest Destructible above
  // the bar (a bar is made as a child of the damaged object).
  engine::Ref<Destructible> target;

  float ratio = 1;  // HP / MaxHP as last shown; 1 for a MaxHP of 0 or less
  float alpha = 0;  // 1 while damaged, else 0

  void SetTarget(Destructible* destructible);
  bool IsShown() const { return alpha > 0.0f; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("fill", &HPBar::fill);
  }

 private:
  void Apply();

  engine::Ref<engine::ui::CanvasGroup> group_;  // found in its children
};

}  // namespace Quarrow
