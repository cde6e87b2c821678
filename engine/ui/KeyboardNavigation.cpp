/*
 * Turns key presses into moves of a single focus reference over the pressable widgets below this
 * object. OnUpdate drops a focus that has gone stale, then runs at most one action, a move or a
 * submit. Move collects the controls afresh through Controls, so no order is kept between presses,
 * and hands its pick to Focus, which changes the reference and the highlights together.
 */
#include "engine/ui/KeyboardNavigation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(KeyboardNavigation, "KeyboardNavigation");

namespace {

bool Pressable(const Widget& w) {
  if (!w.IsInteractable()) return false;
  const GroupState groups = GroupState::Of(w.gameObject());
  return groups.blocks_pointer && groups.alpha > 0;
}

}  // namespace

// Checks the stored reference again on every call and leaves it unchanged when the widget no
// longer qualifies, so OnUpdate can still reach that widget to switch its highlight off.
Widget* KeyboardNavigation::focused() const {
  Widget* w = focused_.get();
  if (!w || !Pressable(*w)) return nullptr;
  const GameObject& at = w->gameObject();
  return &at == &gameObject() || at.IsChildOf(&gameObject()) ? w : nullptr;
}

void KeyboardNavigation::Focus(Widget* widget) {
  if (Widget* old = focused_.get(); old && old != widget) old->SetFocused(false);
  focused_.Reset(widget);
  if (widget) widget->SetFocused(true);
}

std::vector<Widget*> KeyboardNavigation::Controls() const {
  struct Entry {
    Widget* widget;
    long row;  // whole pixels, so that a row of controls sorts as one
    float x;
  };
  std::vector<Entry> entries;
  for (Widget* w : gameObject().GetComponentsInChildren<Widget>()) {
    if (!Pressable(*w)) continue;
    glm::vec3 at = w->transform().position();
    if (auto* rt = w->GetComponent<RectTransform>()) {
      // The rectangle's centre, wherever its pivot is.
      glm::vec3 corners[4];
      rt->GetWorldCorners(corners);
      at = (corners[0] + corners[2]) * 0.5f;
    }
    // Rounding puts heights of 100.3 and 99.8 in the same row, 100, so tiny offsets do not upset
    // the left-to-right order.
    entries.push_back({w, std::lround(at.y), at.x});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.row != b.row) return a.row > b.row;  // y is up: the top row first
    return a.x < b.x;
  });
  std::vector<Widget*> out;
  for (const Entry& e : entries) out.push_back(e.widget);
  return out;
}

void KeyboardNavigation::Move(int step) {
  const std::vector<Widget*> controls = Controls();
  if (controls.empty()) {
    Focus(nullptr);
    return;
  }
  const int count = int(controls.size());
  auto it = std::find(controls.begin(), controls.end(), focused());
  int index;
  // Also taken when nothing is focused, since focused() is then nullptr and the list holds no null
  // entry.
  if (it == controls.end()) {
    index = step > 0 ? 0 : count - 1;
  } else {
    index = int(it - controls.begin()) + step;
    // Adding count keeps the remainder from going negative: with 3 controls, -1 becomes 2 and 3
    // becomes 0.
    if (index < 0 || index >= count) index = wrap ? (index + count) % count : std::clamp(index, 0, count - 1);
  }
  Focus(controls[size_t(index)]);
}

void KeyboardNavigation::Next() { Move(1); }
void KeyboardNavigation::Previous() { Move(-1); }

bool KeyboardNavigation::SubmitFocused() {
  Widget* w = focused();
  if (!w) return false;
  w->Submit();
  return true;
}

void KeyboardNavigation::OnUpdate() {
  // A control that stopped being pressable loses its highlight too.
  if (focused_.get() && !focused()) Focus(nullptr);
  const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  if (Input::GetKeyDown(KeyCode::Tab)) {
    Move(shift ? -1 : 1);
  } else if (arrows && (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetKeyDown(KeyCode::RightArrow))) {
    Move(1);
  } else if (arrows && (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::LeftArrow))) {
    Move(-1);
  } else if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
             Input::GetKeyDown(KeyCode::Space)) {
    SubmitFocused();
  }
}

// Clears the highlight as well, as no OnUpdate would do it while disabled.
void KeyboardNavigation::OnDisable() { Focus(nullptr); }

}  // namespace engine::ui
