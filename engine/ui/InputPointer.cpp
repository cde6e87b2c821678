#include "engine/ui/InputPointer.h"

#include "engine/input/Input.h"

namespace engine::ui {

PointerState PointerStateFromInput() {
  PointerState state;
  if (!Input::mouseStandsInForTouch()) {
    PointerSample mouse;
    mouse.id = kMousePointerId;
    mouse.position = glm::vec2(Input::mousePosition());
    for (int b = 0; b < kPointerButtonCount; ++b)
      if (Input::GetMouseButton(b)) mouse.buttons |= uint8_t(1u << b);
    state.pointers.push_back(mouse);
  }
  for (const Touch& t : Input::touches()) {
    PointerSample touch;
    touch.id = 1 + t.finger_id;
    touch.position = t.position;
    // An ended touch is reported released where it lifted; the next frame it is gone.
    const bool held = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    touch.buttons = held ? 1 : 0;
    state.pointers.push_back(touch);
  }
  return state;
}

}  // namespace engine::ui
