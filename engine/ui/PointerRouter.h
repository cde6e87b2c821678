#pragma once
// Turns pointer samples, frame after frame, into pointer events on the objects under them:
// enter/exit along the hierarchy, down to the nearest handler, up to the object that got the
// down (press capture), click when the up lands on the same handler, drag while held and moving.
// A pointer that disappears (a lifted finger, the mouse leaving) releases its buttons where it
// was last seen, then exits.
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

struct PointerTarget {
  GameObject* object = nullptr;
  bool over_ui = false;
  std::optional<glm::vec3> world_point;
};

class PointerRouter {
 public:
  using Raycast = std::function<PointerTarget(const glm::vec2& screen)>;

  // One frame of input at `time` (unscaled seconds).
  void Process(const PointerState& state, const Raycast& raycast, double time);

  // False for a pointer not seen in the last Process call (a finger lifted in that call still
  // counts, so code asking on the frame of a tap gets the answer for the tap).
  bool IsOverUI(int pointer_id) const;
  bool AnyOverUI() const;
  GameObject* Target(int pointer_id) const;
  // Pointers known after the last frame.
  std::vector<int> PointerIds() const;
  // Forgets every pointer without sending events (scene changes).
  void Reset() { records_.clear(); }

 private:
  struct ButtonState {
    bool down = false;
    Ref<GameObject> press;  // got the down (or, with no down handler, the click handler)
    Ref<GameObject> drag;
    glm::vec2 press_position{0};
    double last_click_time = -1e9;
    Ref<GameObject> last_click_object;
    int click_count = 0;
  };
  struct Record {
    int id = 0;
    glm::vec2 position{0};
    glm::vec2 delta{0};
    bool present = false;  // seen in the last Process call
    bool ended = false;    // vanished in the last Process call
    PointerTarget target;
    Ref<GameObject> target_ref;
    std::vector<Ref<GameObject>> hovered;  // target first, then its parents
    ButtonState buttons[kPointerButtonCount];
  };

  void UpdateHover(Record& r, GameObject* target);
  void Press(Record& r, int button, double time);
  void Release(Record& r, int button);
  PointerEventData EventFor(const Record& r, int button) const;
  Record& RecordFor(int id, bool& created);

  std::vector<Record> records_;
};

}  // namespace engine::ui
