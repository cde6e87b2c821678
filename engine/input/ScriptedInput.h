#pragma once
// A list of input events by frame number, fed into Input at the start of each frame: tests and
// headless runs play a session without a player. Frame numbers are the world's frame count, so
// in a fresh run frame 1 is the first one. Events may be given in any order; those of one frame
// play in the order given. As a file (quarrow --headless ... --input FILE):
//   { "events": [
//       { "frame": 3,  "key": "space", "down": true },
//       { "frame": 4,  "key": "space", "down": false },
//       { "frame": 5,  "mouse": [100, 200] },
//       { "frame": 5,  "button": 0, "down": true },
//       { "frame": 6,  "scroll": [0, 1] },
//       { "frame": 7,  "touch": 1, "phase": "Began", "position": [300, 40] },
//       { "frame": 9,  "focus": false },
//       { "frame": 10, "text": "abc" } ] }
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"

namespace engine {

class ScriptedInput {
 public:
  ScriptedInput& KeyDown(uint64_t frame, KeyCode key);
  ScriptedInput& KeyUp(uint64_t frame, KeyCode key);
  // Down at `frame`, up `hold_frames` frames later.
  ScriptedInput& PressKey(uint64_t frame, KeyCode key, int hold_frames = 1);
  ScriptedInput& MouseMove(uint64_t frame, glm::vec2 position);
  ScriptedInput& MouseButton(uint64_t frame, int button, bool down);
  // Move there, button down at `frame`, up in the next frame.
  ScriptedInput& Click(uint64_t frame, glm::vec2 position, int button = 0);
  ScriptedInput& Scroll(uint64_t frame, glm::vec2 delta);
  ScriptedInput& Touch(uint64_t frame, int64_t finger, TouchPhase phase, glm::vec2 position);
  ScriptedInput& Focus(uint64_t frame, bool focused);
  ScriptedInput& Text(uint64_t frame, std::string utf8);

  // Reads the file format above; false (with `error`) on the first bad entry, nothing kept.
  static bool FromJson(const Json& json, ScriptedInput& out, std::string& error);

  // Queues every event due by `frame` that has not been fed yet.
  void Feed(uint64_t frame);
  bool finished() const { return next_ >= events_.size(); }
  size_t size() const { return events_.size(); }

 private:
  struct Event {
    enum class Kind { Key, MouseMove, MouseButton, Scroll, Touch, Focus, Text } kind;
    uint64_t frame = 0;
    KeyCode key = KeyCode::None;
    bool down = false;
    int button = 0;
    int64_t finger = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 v{0.0f};
    std::string text;
  };
  ScriptedInput& Add(Event e);
  void Sort();
  std::vector<Event> events_;  // by frame (from the next feed on), in the order added within a frame
  size_t next_ = 0;
  bool unsorted_ = false;  // events were added out of frame order since the last feed
};

}  // namespace engine
