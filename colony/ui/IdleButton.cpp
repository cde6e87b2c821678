/*
 * Polls ColonistManager and shows the button while someone is idle. SlowUpdate writes the count
 * and the reason, then sets the visibility; OnClick relies on that visibility but asks the manager
 * afresh whom to select. Until the first count the button stays hidden.
 */
#include "colony/ui/IdleButton.h"

#include "colony/characters/Colonist.h"
#include "colony/characters/ColonistManager.h"
#include "colony/ui/IdleReason.h"
#include "colony/world/Selectable.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(IdleButton, "IdleButton");

void IdleButton::OnCreate() {
  if (!canvas_group) canvas_group.Reset(GetComponent<engine::ui::CanvasGroup>());
  SetVisible(false);
}

void IdleButton::OnFirstFrame() {
  if (auto* button = GetComponent<engine::ui::Button>()) button->onClick.Add([this] { OnClick(); }, this);
}

void IdleButton::OnUpdate() {
  // Unscaled: the count stays true while the game stands still.
  timer += engine::Time::unscaledDeltaTime();
  if (timer > kRefreshRate) {
    timer = 0;
    SlowUpdate();
  }
}

// Hides through the canvas group and leaves the object active, since OnUpdate has to keep running
// to notice the next idle colonist.
void IdleButton::SetVisible(bool visible) {
  visible_ = visible;
  if (engine::ui::CanvasGroup* group = canvas_group.get()) {
    group->alpha = visible ? 1.0f : 0.0f;
    group->blocks_pointer = visible;
    group->interactable = visible;
  }
}

void IdleButton::SlowUpdate() {
  ColonistManager* manager = ColonistManager::Get();
  const int count = manager ? manager->CountIdles() : 0;
  if (engine::ui::Text* label = idle_count.get()) label->text = std::to_string(count);
  if (engine::ui::Text* label = reason.get()) {
    // The first idle colonist is asked for only when the count is above 0, so index 0 exists.
    Colonist* first = manager && count > 0 ? manager->GetIdle(0) : nullptr;
    label->text = first ? GetIdleReasonText(*first) : std::string();
  }
  SetVisible(count > 0);
}

void IdleButton::OnClick() {
  if (!visible_) return;
  ColonistManager* manager = ColonistManager::Get();
  Colonist* next = manager ? manager->GetNextIdle() : nullptr;
  Selectable* selectable = next ? next->GetSelectable() : nullptr;
  // Nobody may be idle any more since the last count; returning before UnselectAll keeps the
  // player's current selection.
  if (!selectable) return;
  Selectable::UnselectAll();
  selectable->Select();
}

}  // namespace Quarrow
