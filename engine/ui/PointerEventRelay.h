/*
 * Implements five pointer handler interfaces by passing each event on to the callback list of the
 * same name. The component does no filtering and keeps no state besides the lists.
 */
#pragma once
// Pointer events as callback lists, so content can bind them to methods by name (and code can
// add handlers without writing a component).
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

// Being a handler is decided by type, not by what the lists hold, so an object with this component
// enabled takes presses, clicks and hover events even when its lists are empty. Drag is not among
// the interfaces, so a drag goes to another handler on the object or to a parent that has one.
class PointerEventRelay : public Component,
                          public PointerDownHandler,
                          public PointerUpHandler,
                          public PointerClickHandler,
                          public PointerEnterHandler,
                          public PointerExitHandler {
 public:
  CallbackList<const PointerEventData&> onPointerDown;
  CallbackList<const PointerEventData&> onPointerUp;
  CallbackList<const PointerEventData&> onPointerClick;
  CallbackList<const PointerEventData&> onPointerEnter;
  CallbackList<const PointerEventData&> onPointerExit;

  // The event is passed by reference and belongs to the caller; a callback that needs it later
  // must copy it.
  void OnPointerDown(const PointerEventData& e) override { onPointerDown.Invoke(e); }
  void OnPointerUp(const PointerEventData& e) override { onPointerUp.Invoke(e); }
  void OnPointerClick(const PointerEventData& e) override { onPointerClick.Invoke(e); }
  void OnPointerEnter(const PointerEventData& e) override { onPointerEnter.Invoke(e); }
  void OnPointerExit(const PointerEventData& e) override { onPointerExit.Invoke(e); }

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("onPointerDown", &PointerEventRelay::onPointerDown);
    t.Field("onPointerUp", &PointerEventRelay::onPointerUp);
    t.Field("onPointerClick", &PointerEventRelay::onPointerClick);
    t.Field("onPointerEnter", &PointerEventRelay::onPointerEnter);
    t.Field("onPointerExit", &PointerEventRelay::onPointerExit);
  }
};

}  // namespace engine::ui
