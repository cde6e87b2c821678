/*
 * Turns queued key, mouse, touch, focus and text events into the state that components read during
 * a frame. The Queue methods only append to one process-wide State; BeginFrame clears the last
 * frame's changes, lets a script add its events, applies the queue in order and rebuilds the touch
 * list, and the getters then read the result. A small world system calls BeginFrame with its
 * world's frame number, so worlds in one process share the same input.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <iterator>

#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"

namespace engine {
namespace {

constexpr int kKeySlots = 512;
// QueueTouch refuses this id, so a queued finger can never be matched to the mouse's record.
constexpr int64_t kMouseFinger = INT64_MIN;  // the mouse's own source id when it stands in

// One shape serves every kind: down also carries the focus flag, and v is a position for moves and
// touches but an amount for scrolling. QueueKey and QueueMouseButton fill it by position, so kind,
// key and down must stay the first three fields, in this order.
struct QueuedEvent {
  enum class Kind { Key, MouseMove, MouseButton, Scroll, Touch, Focus, Text } kind;
  KeyCode key = KeyCode::None;
  bool down = false;
  int64_t source = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 v{0.0f};
  std::string text;
};

// A finger lifted in the frame it went down keeps its end in end_next_frame and end_phase, so
// readers get one frame of Began first.
struct TouchRecord {
  int64_t source = 0;
  Touch touch;
  bool began_this_frame = false;
  bool end_next_frame = false;
  TouchPhase end_phase = TouchPhase::Ended;
};

// down and up hold this frame's changes, while held lasts from frame to frame. records is the
// working list of fingers; touches is the copy handed to readers.
struct State {
  std::bitset<kKeySlots> held, down, up;
  glm::vec2 mouse{0.0f};
  glm::vec2 scroll{0.0f};
  std::vector<TouchRecord> records;
  std::vector<Touch> touches;
  bool focus = true;
  bool mouse_touch = false;
  std::string text;
  std::vector<QueuedEvent> queue;
  std::shared_ptr<ScriptedInput> script;
};

State& S() {
  static State s;
  return s;
}

// Codes outside 1 to 511 give -1, which SetKey ignores and the key getters read as false.
int Slot(KeyCode key) {
  int k = static_cast<int>(key);
  return k > 0 && k < kKeySlots ? k : -1;
}

// A change is recorded only when held really flips, so a repeated down on a held key is not a new
// press. Down then up in one frame leaves both down and up set, and held false.
void SetKey(State& s, KeyCode key, bool down) {
  int k = Slot(key);
  if (k < 0) return;
  if (down) {
    if (!s.held[k]) s.down[k] = true;
    s.held[k] = true;
  } else {
    if (s.held[k]) s.up[k] = true;
    s.held[k] = false;
  }
}

// An ended finger keeps its number until its record is dropped at the start of the next frame.
// With 0 and 2 in use the result is 1.
int FreeFinger(const State& s) {
  for (int id = 0;; ++id) {
    bool used = false;
    for (const auto& r : s.records) used |= r.touch.finger_id == id;
    if (!used) return id;
  }
}

void ApplyTouch(State& s, int64_t source, TouchPhase phase, glm::vec2 pos) {
  // A finger that has ended, or is due to, no longer matches: late moves for it are ignored, and a
  // new press from the same source gets its own record.
  auto it = std::find_if(s.records.begin(), s.records.end(), [&](const TouchRecord& r) {
    return r.source == source && r.touch.phase != TouchPhase::Ended && r.touch.phase != TouchPhase::Canceled &&
           !r.end_next_frame;
  });
  if (phase == TouchPhase::Began) {
    if (it != s.records.end()) s.records.erase(it);  // a repeated down restarts the finger
    TouchRecord r;
    r.source = source;
    r.touch.finger_id = FreeFinger(s);
    r.touch.position = pos;
    r.touch.phase = TouchPhase::Began;
    r.began_this_frame = true;
    s.records.push_back(r);
    return;
  }
  // Moves and lifts without a press are dropped.
  if (it == s.records.end()) return;
  // Movement adds up over the frame's events: from x = 10, moves to 12 and then 15 give 2 + 3 = 5.
  // The difference must be taken before the position is overwritten.
  it->touch.delta_position += pos - it->touch.position;
  it->touch.position = pos;
  if (phase == TouchPhase::Moved) {
    if (!it->began_this_frame && it->touch.delta_position != glm::vec2(0)) it->touch.phase = TouchPhase::Moved;
  } else if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
    if (it->began_this_frame) {
      it->end_next_frame = true;
      it->end_phase = phase;
    } else {
      it->touch.phase = phase;
    }
  }
}

void Apply(State& s, const QueuedEvent& e) {
  switch (e.kind) {
    case QueuedEvent::Kind::Key: SetKey(s, e.key, e.down); break;
    case QueuedEvent::Kind::MouseMove:
      s.mouse = e.v;
      if (s.mouse_touch && s.held[Slot(KeyCode::Mouse0)]) ApplyTouch(s, kMouseFinger, TouchPhase::Moved, e.v);
      break;
    case QueuedEvent::Kind::MouseButton:
      SetKey(s, e.key, e.down);
      // Button events carry no position, so the finger takes the last mouse position applied.
      if (s.mouse_touch && e.key == KeyCode::Mouse0)
        ApplyTouch(s, kMouseFinger, e.down ? TouchPhase::Began : TouchPhase::Ended, s.mouse);
      break;
    case QueuedEvent::Kind::Scroll: s.scroll += e.v; break;
    case QueuedEvent::Kind::Touch: ApplyTouch(s, e.source, e.phase, e.v); break;
    case QueuedEvent::Kind::Focus:
      s.focus = e.down;
      // Keys let go while another window had the focus would otherwise stay held.
      if (!s.focus)
        for (int k = 0; k < kKeySlots; ++k)
          if (s.held[k]) SetKey(s, KeyCode(k), false);
      break;
    case QueuedEvent::Kind::Text: s.text += e.text; break;
  }
}

void Push(QueuedEvent e) { S().queue.push_back(std::move(e)); }

}  // namespace

bool Input::GetKey(KeyCode key) { int k = Slot(key); return k >= 0 && S().held[k]; }
bool Input::GetKeyDown(KeyCode key) { int k = Slot(key); return k >= 0 && S().down[k]; }
bool Input::GetKeyUp(KeyCode key) { int k = Slot(key); return k >= 0 && S().up[k]; }
bool Input::GetKey(std::string_view name) { return GetKey(KeyFromName(name)); }
bool Input::GetKeyDown(std::string_view name) { return GetKeyDown(KeyFromName(name)); }
bool Input::GetKeyUp(std::string_view name) { return GetKeyUp(KeyFromName(name)); }
bool Input::anyKey() { return S().held.any(); }
bool Input::anyKeyDown() { return S().down.any(); }

bool Input::GetMouseButton(int b) { return b >= 0 && b < 7 && GetKey(KeyCode(int(KeyCode::Mouse0) + b)); }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 7 && GetKeyDown(KeyCode(int(KeyCode::Mouse0) + b)); }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 7 && GetKeyUp(KeyCode(int(KeyCode::Mouse0) + b)); }
glm::vec3 Input::mousePosition() { return {S().mouse, 0.0f}; }
glm::vec2 Input::mouseScrollDelta() { return S().scroll; }

int Input::touchCount() { return int(S().touches.size()); }
// The index is a place in this frame's list, not a finger id: when finger 0 is gone and only
// finger 1 is down, index 0 is finger 1.
Touch Input::GetTouch(int index) {
  const auto& t = S().touches;
  return index >= 0 && index < int(t.size()) ? t[size_t(index)] : Touch{};
}
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::mouseStandsInForTouch() { return S().mouse_touch; }
void Input::SetMouseStandsInForTouch(bool on) { S().mouse_touch = on; }

bool Input::hasFocus() { return S().focus; }
const std::string& Input::inputString() { return S().text; }

void Input::QueueKey(KeyCode key, bool down) { Push({QueuedEvent::Kind::Key, key, down}); }
void Input::QueueMouseMove(glm::vec2 p) {
  QueuedEvent e{QueuedEvent::Kind::MouseMove};
  e.v = p;
  Push(e);
}
void Input::QueueMouseButton(int button, bool down) {
  if (button < 0 || button > 6) return;
  Push({QueuedEvent::Kind::MouseButton, KeyCode(int(KeyCode::Mouse0) + button), down});
}
void Input::QueueScroll(glm::vec2 d) {
  QueuedEvent e{QueuedEvent::Kind::Scroll};
  e.v = d;
  Push(e);
}
void Input::QueueTouch(int64_t source, TouchPhase phase, glm::vec2 p) {
  // Stationary is worked out by BeginFrame, not reported by a source.
  if (phase == TouchPhase::Stationary || source == kMouseFinger) return;
  QueuedEvent e{QueuedEvent::Kind::Touch};
  e.source = source;
  e.phase = phase;
  e.v = p;
  Push(e);
}
void Input::QueueFocus(bool focused) {
  QueuedEvent e{QueuedEvent::Kind::Focus};
  e.down = focused;
  Push(e);
}
void Input::QueueText(std::string_view utf8) {
  QueuedEvent e{QueuedEvent::Kind::Text};
  e.text = std::string(utf8);
  Push(e);
}

void Input::SetScript(std::shared_ptr<ScriptedInput> script) { S().script = std::move(script); }
ScriptedInput* Input::script() { return S().script.get(); }

void Input::BeginFrame(uint64_t frame) {
  State& s = S();
  s.down.reset();
  s.up.reset();
  s.scroll = glm::vec2(0);
  s.text.clear();
  // Fingers that ended last frame are gone; the others start the frame standing still.
  std::erase_if(s.records, [](const TouchRecord& r) {
    return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
  });
  // Must come after the erase: a held-back end turns into Ended or Canceled here and needs this
  // frame to be seen.
  for (TouchRecord& r : s.records) {
    r.touch.delta_position = glm::vec2(0);
    r.began_this_frame = false;
    if (r.end_next_frame) {
      r.end_next_frame = false;
      r.touch.phase = r.end_phase;
    } else {
      r.touch.phase = TouchPhase::Stationary;
    }
  }
  // Runs before the queue is taken, so events it queues count in this same frame, behind those
  // already waiting.
  if (s.script) s.script->Feed(frame);
  auto queue = std::move(s.queue);
  s.queue.clear();
  // Readers that compare held buttons frame to frame (the canvas) would never see a click pressed
  // and released between two frames: once a button has changed, later mouse events wait a frame.
  bool button_changed = false;
  size_t applied = 0;
  for (; applied < queue.size(); ++applied) {
    const QueuedEvent& e = queue[applied];
    const bool mouse = e.kind == QueuedEvent::Kind::MouseMove || e.kind == QueuedEvent::Kind::MouseButton;
    // Stopping rather than skipping keeps the order, keys included. With Mouse0 up at first, the
    // queue Mouse0 down, A down, Mouse0 up, B down applies two events now; the release and B wait
    // together.
    if (button_changed && mouse) break;
    if (e.kind == QueuedEvent::Kind::MouseButton) {
      const int k = Slot(e.key);
      // Compared before Apply changes held. A repeated press of a held button is no change and
      // holds nothing back.
      if (k >= 0 && s.held[k] != e.down) button_changed = true;
    }
    Apply(s, e);
  }
  // Ahead of anything queued from now on.
  s.queue.assign(std::make_move_iterator(queue.begin() + long(applied)), std::make_move_iterator(queue.end()));
  s.touches.clear();
  for (const TouchRecord& r : s.records) s.touches.push_back(r.touch);
}

void Input::Reset() { S() = State{}; }

// ---------------------------------------------------------------- the frame hook

namespace {
class InputSystem : public WorldSystem {
 public:
  explicit InputSystem(World& world) : world_(world) {}
  // Lower orders go first, so input is current before systems of higher order begin their frame.
  int Order() const override { return -1000; }
  void BeginFrame() override { Input::BeginFrame(world_.time().frame_count); }

 private:
  World& world_;
};

// Initialising this constant is what registers the factory.
const bool kRegistered = World::RegisterSystemFactory(
    [](World& world) -> std::unique_ptr<WorldSystem> { return std::make_unique<InputSystem>(world); });
}  // namespace

}  // namespace engine
