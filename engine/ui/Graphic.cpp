/*
 * Makes sure a graphic has a RectTransform from creation on, and answers a default Rect should it
 * be gone later.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Graphic::OnCreate() { EnsureRectTransform(gameObject()); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Rect Graphic::rect() const {
  RectTransform* rt = rectTransform();
  return rt ? rt->rect() : Rect{};
}

}  // namespace engine::ui
