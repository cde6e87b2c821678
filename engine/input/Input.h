#pragma once
// Keyboard, mouse and touch state as components read it during a frame. One input per process.
//
// Sources (the window's event pump, a ScriptedInput, a test) queue events at any time; they
// take effect at the start of the next frame, so "pressed this frame" is true for exactly the
// one frame that follows the press. A key pressed and released between two frames reads as
// pressed and released in that frame, and not held. Mouse buttons are spread out instead: once a
// button has gone down or up in a frame, the mouse events after it (moves, buttons) wait for the
// next frame, so a click within one frame reads pressed and held for a frame where it was pressed,
// then released in the next; readers that compare what is held frame to frame (the canvas) see
// every click. Positions are screen pixels with the origin at the bottom left, y up.
//
// Touches: a finger that goes down reads Began in the next frame, then Moved or Stationary each
// frame, then Ended (or Canceled) for one frame, after which it is gone. A finger lifted in the
// frame it went down still reads Began, and Ended in the frame after. Finger ids are the lowest
// free numbers from 0. When the mouse stands in for a touch (off by default), the primary
// button acts as one finger.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"

namespace engine {

class ScriptedInput;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int finger_id = 0;
  glm::vec2 position{0.0f};
  glm::vec2 delta_position{0.0f};  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Keys (mouse buttons are keys too: KeyCode::Mouse0...). Unknown names read false.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool anyKey();
  static bool anyKeyDown();

  // 0 primary, 1 secondary, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static glm::vec3 mousePosition();
  // Wheel movement this frame; y positive away from the player.
  static glm::vec2 mouseScrollDelta();

  static int touchCount();
  // The touch at `index` (0..touchCount()-1); a default touch when out of range.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static bool mouseStandsInForTouch();
  static void SetMouseStandsInForTouch(bool on);

  // The application has the input focus (true headless).
  static bool hasFocus();
  // Text typed this frame, UTF-8.
  static const std::string& inputString();

  // ---- sources
  static void QueueKey(KeyCode key, bool down);
  static void QueueMouseMove(glm::vec2 position);
  static void QueueMouseButton(int button, bool down);
  static void QueueScroll(glm::vec2 delta);
  // `source_id` names the finger for its source (SDL's finger id); phases Began, Moved, Ended
  // and Canceled are accepted.
  static void QueueTouch(int64_t source_id, TouchPhase phase, glm::vec2 position);
  static void QueueFocus(bool focused);
  static void QueueText(std::string_view utf8);

  // A script feeds its events as their frames come (nullptr: none).
  static void SetScript(std::shared_ptr<ScriptedInput> script);
  static ScriptedInput* script();

  // Applies the queued events: called by the input system at the start of each frame with the
  // world's frame number.
  static void BeginFrame(uint64_t frame);
  // Forgets all state, queued events and the script (tests, scene tools).
  static void Reset();
};

}  // namespace engine
