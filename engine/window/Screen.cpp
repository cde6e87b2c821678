/*
 * Keeps the process's one record of screen size, full-screen state and DPI, along with a pending
 * full-screen request. A request leaves the recorded state alone: the window takes it, switches,
 * and then reports the result through SetFullScreen.
 */
#include "engine/window/Screen.h"

#include <algorithm>

namespace engine {
namespace {
struct ScreenState {
  int width = 1280;
  int height = 720;
  bool full = false;
  float dpi = 96;
  bool request_pending = false;
  bool requested_full = false;
};
ScreenState& State() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::aspect() { return State().height > 0 ? float(State().width) / float(State().height) : 1.0f; }
bool Screen::fullScreen() { return State().full; }
float Screen::dpi() { return State().dpi; }

void Screen::SetSize(int width, int height) {
  State().width = std::max(1, width);
  State().height = std::max(1, height);
}
void Screen::SetFullScreen(bool full) { State().full = full; }
void Screen::SetDpi(float dpi) { State().dpi = dpi > 0 ? dpi : 96; }

// There is one slot, so a later request in the same frame replaces an earlier one.
void Screen::RequestFullScreen(bool full) {
  State().request_pending = true;
  State().requested_full = full;
}

// Hands a request out once; when none is pending, `full` is left untouched.
bool Screen::TakeFullScreenRequest(bool& full) {
  if (!State().request_pending) return false;
  State().request_pending = false;
  full = State().requested_full;
  return true;
}

}  // namespace engine
