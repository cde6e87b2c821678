/*
 * Translates one SDL event into calls that queue input, or into a request the window must carry
 * out. KeyOf and ButtonOf map SDL's codes to the engine's, and codes they do not know are dropped.
 * Mouse and touch positions are both converted to drawable pixels with y going up, so Input sees a
 * single coordinate space. Events that were only queued, or ignored, return None.
 */
#include "engine/window/WindowEvents.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/Input.h"

namespace engine {
namespace {

KeyCode KeyOf(SDL_Keycode k) {
  // Printable ASCII codes are cast straight to KeyCode, with capitals folded first: 'Q' (81)
  // becomes 'q' (113). Backspace, Tab, Return, Escape and Delete fall outside this range and are
  // matched by name below.
  if (k >= 32 && k < 127) {
    if (k >= 'A' && k <= 'Z') k = k - 'A' + 'a';
    return KeyCode(k);
  }
  switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_PAUSE: return KeyCode::Pause;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    default: break;
  }
  // Relies on both enums numbering these keys consecutively: SDLK_F5 is 4 past SDLK_F1, so it
  // gives KeyCode::F1 + 4.
  if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return KeyCode(int(KeyCode::Keypad1) + (k - SDLK_KP_1));
  // Handled apart from the range above because SDL places keypad 0 after keypad 9.
  if (k == SDLK_KP_0) return KeyCode::Keypad0;
  return KeyCode::None;
}

// SDL numbers the middle button before the right one, while here right is 1 and middle is 2. The
// caller skips -1.
int ButtonOf(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
  }
}

}  // namespace

WindowRequest TranslateEvent(const SDL_Event& e, const WindowGeometry& g) {
  // Raised to at least 1 because to_screen divides by it, and a window can report a zero size.
  const glm::ivec2 w = glm::max(g.window_size, glm::ivec2(1));
  const glm::ivec2 d = g.drawable_size;
  // Window points to drawable pixels, flipped so that y goes up.
  auto to_screen = [&](float x, float y) {
    // With a 1280x720 window and a 2560x1440 drawable, the point (100, 50) becomes (200, 1440 -
    // 100) = (200, 1340).
    return glm::vec2(x * float(d.x) / float(w.x), float(d.y) - y * float(d.y) / float(w.y));
  };
  switch (e.type) {
    case SDL_QUIT: return WindowRequest::Quit;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: return WindowRequest::SizeChanged;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Input::QueueFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Input::QueueFocus(false); break;
        case SDL_WINDOWEVENT_CLOSE: return WindowRequest::Quit;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so holding a key queues one press and holding F11 toggles only
      // once.
      if (e.key.repeat) break;
      const bool down = e.type == SDL_KEYDOWN;
      if (KeyCode k = KeyOf(e.key.keysym.sym); k != KeyCode::None) Input::QueueKey(k, down);
      // The key was already queued above, so the game also sees the F11 or Return that toggles
      // full screen.
      if (down && (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
        return WindowRequest::ToggleFullScreen;
      break;
    }
    case SDL_TEXTINPUT: Input::QueueText(e.text.text); break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a touch
      Input::QueueMouseMove(to_screen(float(e.motion.x), float(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      // The position is queued before the button, so the click lands where it happened even if no
      // motion event came first.
      Input::QueueMouseMove(to_screen(float(e.button.x), float(e.button.y)));
      if (int b = ButtonOf(e.button.button); b >= 0) Input::QueueMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEWHEEL: {
      float dy = float(e.wheel.y), dx = float(e.wheel.x);
      // A flipped wheel reports both axes with the opposite sign, so negating them restores the
      // usual direction.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
      Input::QueueScroll({dx, dy});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window from the top left, so they scale by
      // the drawable size alone: y 0.25 at height 1440 becomes 0.75 * 1440 = 1080.
      const glm::vec2 p(e.tfinger.x * float(d.x), (1.0f - e.tfinger.y) * float(d.y));
      const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
      Input::QueueTouch(int64_t(e.tfinger.fingerId), phase, p);
      break;
    }
    default: break;
  }
  return WindowRequest::None;
}

}  // namespace engine
