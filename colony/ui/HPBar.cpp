#include "colony/ui/HPBar.h"

#include <algorithm>

#include "colony/combat/Destructible.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(HPBar, "HPBar");

namespace {

// At or above this the target counts as unhurt and the bar hides.
constexpr float kFullRatio = 0.999f;

}  // namespace

void HPBar::OnCreate() {
  if (!target)
    if (engine::GameObject* parent = gameObject().parent()) target.Reset(parent->GetComponentInParent<Destructible>());
  group_.Reset(gameObject().GetComponentInChildren<engine::ui::CanvasGroup>(true));
}

void HPBar::OnFirstFrame() {
  ratio = 1;
  alpha = 0;
  Apply();
}

void HPBar::OnUpdate() {
  Destructible* shown = target.get();
  if (!shown || shown->IsDead()) {
    gameObject().world().Destroy(&gameObject());
    return;
  }
  // In floating point: an integer quotient draws every damaged bar empty. A target without a
  // maximum has nothing to lose and shows full.
  const int max = shown->MaxHP();
  ratio = max > 0 ? std::clamp(static_cast<float>(shown->HP()) / static_cast<float>(max), 0.0f, 1.0f) : 1.0f;
  alpha = ratio < kFullRatio ? 1.0f : 0.0f;
  Apply();
}

void HPBar::Apply() {
  if (engine::ui::Image* image = fill.get()) image->fill_amount = ratio;
  if (engine::ui::CanvasGroup* group = group_.get()) group->alpha = alpha;
}

void HPBar::SetTarget(Destructible* destructible) { target.Reset(destructible); }

}  // namespace Quarrow
