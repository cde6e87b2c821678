#pragma once
// The pointer input the canvas reads each frame: every pointer now down or hovering, with the
// buttons it holds. The mouse is pointer 0; touches are 1 + their finger number and hold the
// left button while they last. Events (down, up, click, enter, exit, drag) are derived by
// comparing frames, so any input source only has to fill this in.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine::ui {

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };
constexpr int kPointerButtonCount = 3;
constexpr int kMousePointerId = 0;

struct PointerSample {
  int id = kMousePointerId;
  glm::vec2 position{0};  // screen pixels, origin bottom-left, y up
  uint8_t buttons = 0;    // bit (1 << PointerButton)
  bool Holds(PointerButton b) const { return buttons & (1u << static_cast<int>(b)); }
};

struct PointerState {
  std::vector<PointerSample> pointers;
};

// The pointer a test (or a headless tool) moves by hand: one mouse-like pointer plus touches.
class ScriptedPointer {
 public:
  void MoveTo(const glm::vec2& screen) { mouse_.position = screen; present_ = true; }
  void Press(PointerButton b = PointerButton::Left) { mouse_.buttons |= uint8_t(1u << int(b)); present_ = true; }
  void Release(PointerButton b = PointerButton::Left) { mouse_.buttons &= uint8_t(~(1u << int(b))); }
  // The mouse leaves the window (no pointer at all).
  void Leave() { present_ = false; mouse_.buttons = 0; }
  void Touch(int finger, const glm::vec2& screen) {
    for (auto& t : touches_)
      if (t.id == 1 + finger) { t.position = screen; return; }
    touches_.push_back({1 + finger, screen, 1});
  }
  void EndTouch(int finger) { std::erase_if(touches_, [&](const PointerSample& t) { return t.id == 1 + finger; }); }

  PointerState State() const {
    PointerState s;
    if (present_) s.pointers.push_back(mouse_);
    s.pointers.insert(s.pointers.end(), touches_.begin(), touches_.end());
    return s;
  }

 private:
  PointerSample mouse_;
  bool present_ = false;
  std::vector<PointerSample> touches_;
};

}  // namespace engine::ui
