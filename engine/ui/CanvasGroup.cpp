/*
 * Folds the canvas groups on an object into the state handed down by its parent. A walk down the
 * tree can do this level by level, while a lone object has its whole ancestor chain replayed.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(CanvasGroup, "CanvasGroup");

GroupState GroupState::Below(const GameObject& object, const GroupState& parent) {
  GroupState s = parent;
  for (CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    // Drops all that was gathered so far, earlier groups on this object included, but not this
    // group's own values.
    if (g->ignore_parent_groups) s = GroupState{};
    s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    s.interactable = s.interactable && g->interactable;
    s.blocks_pointer = s.blocks_pointer && g->blocks_pointer;
  }
  return s;
}

GroupState GroupState::Of(const GameObject& object) {
  std::vector<const GameObject*> chain;
  for (const GameObject* o = &object; o; o = o->parent()) chain.push_back(o);
  GroupState s;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = Below(**it, s);
  return s;
}

}  // namespace engine::ui
