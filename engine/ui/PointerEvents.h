#pragma once
// Pointer events, for user-interface objects and world colliders alike. A component receives
// an event by deriving from the matching handler; the event goes to the object under the
// pointer or, when that object has no handler for it, to the nearest parent that has one.
//   down    a button went down over the object
//   up      that button came up: always sent to the object that got the down, wherever the
//           pointer is now (press capture)
//   click   up over the same object that got the down
//   enter / exit  the pointer came over / left the object or one of its children
//   drag    the pointer moved while a button pressed on the object is held
// Only enabled components of active objects receive events.
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerState.h"

namespace engine::ui {

struct PointerEventData {
  int pointer_id = kMousePointerId;
  PointerButton button = PointerButton::Left;
  glm::vec2 position{0};        // screen pixels, now
  glm::vec2 delta{0};           // since the last frame
  glm::vec2 press_position{0};  // where the button went down
  Ref<GameObject> target;        // what the pointer is over now (UI element or world object)
  Ref<GameObject> press_target;  // what received the down
  bool over_ui = false;          // target is a user-interface element
  std::optional<glm::vec3> world_point;  // the collider hit point for world targets
  int click_count = 0;           // 2 for a second click within 0.3 s at the same place
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class PointerDragHandler {
 public:
  virtual ~PointerDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};

}  // namespace engine::ui
