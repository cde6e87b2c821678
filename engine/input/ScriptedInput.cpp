/*
 * Keeps a list of input events stamped with frame numbers and plays them into Input as those
 * frames come. The chainable builder calls and FromJson all end in Add, which appends to one list;
 * next_ splits that list into events already fed and events still pending. Feed sorts the pending
 * part if needed, queues what is due and moves next_ forward, never back, so a script plays once.
 * At static initialization a run hook for --input is registered, which loads a JSON file and
 * installs it as Input's script.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

#include "engine/app/Commands.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {

// Only pending events matter for order: once everything has been fed, an event for an earlier
// frame is simply appended and goes out with the next feed.
ScriptedInput& ScriptedInput::Add(Event e) {
  // Sorted once before the next feed: inserting each in place is quadratic for a shuffled file.
  if (next_ < events_.size() && e.frame < events_.back().frame) unsorted_ = true;
  events_.push_back(std::move(e));
  return *this;
}

ScriptedInput& ScriptedInput::KeyDown(uint64_t frame, KeyCode key) {
  Event e{Event::Kind::Key, frame};
  e.key = key;
  e.down = true;
  return Add(e);
}

// Event::down starts out false, so a release sets only the frame and the key.
ScriptedInput& ScriptedInput::KeyUp(uint64_t frame, KeyCode key) {
  Event e{Event::Kind::Key, frame};
  e.key = key;
  return Add(e);
}

// PressKey(3, key, 2) goes down at frame 3 and up at 5. A hold of 0 or less puts both in one
// frame, where the press still plays first because it is added first.
ScriptedInput& ScriptedInput::PressKey(uint64_t frame, KeyCode key, int hold_frames) {
  KeyDown(frame, key);
  return KeyUp(frame + uint64_t(std::max(0, hold_frames)), key);
}

ScriptedInput& ScriptedInput::MouseMove(uint64_t frame, glm::vec2 p) {
  Event e{Event::Kind::MouseMove, frame};
  e.v = p;
  return Add(e);
}

ScriptedInput& ScriptedInput::MouseButton(uint64_t frame, int button, bool down) {
  Event e{Event::Kind::MouseButton, frame};
  e.button = button;
  e.down = down;
  return Add(e);
}

ScriptedInput& ScriptedInput::Click(uint64_t frame, glm::vec2 p, int button) {
  MouseMove(frame, p);
  MouseButton(frame, button, true);
  return MouseButton(frame + 1, button, false);
}

ScriptedInput& ScriptedInput::Scroll(uint64_t frame, glm::vec2 d) {
  Event e{Event::Kind::Scroll, frame};
  e.v = d;
  return Add(e);
}

ScriptedInput& ScriptedInput::Touch(uint64_t frame, int64_t finger, TouchPhase phase, glm::vec2 p) {
  Event e{Event::Kind::Touch, frame};
  e.finger = finger;
  e.phase = phase;
  e.v = p;
  return Add(e);
}

// The focus state travels in `down`, which Feed passes on to QueueFocus.
ScriptedInput& ScriptedInput::Focus(uint64_t frame, bool focused) {
  Event e{Event::Kind::Focus, frame};
  e.down = focused;
  return Add(e);
}

ScriptedInput& ScriptedInput::Text(uint64_t frame, std::string utf8) {
  Event e{Event::Kind::Text, frame};
  e.text = std::move(utf8);
  return Add(e);
}

// Starts at next_, so the events already fed stay where they are and next_ remains valid.
void ScriptedInput::Sort() {
  if (!unsorted_) return;
  // Stable, so the events of one frame keep the order they were given in.
  std::stable_sort(events_.begin() + long(next_), events_.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  unsorted_ = false;
}

// Takes everything up to and including `frame`, so events of skipped frames are caught up rather
// than lost. With events at 3, 3 and 5, Feed(4) queues the first two and leaves next_ at 2; the
// last waits for Feed(5).
void ScriptedInput::Feed(uint64_t frame) {
  Sort();
  for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
    const Event& e = events_[next_];
    switch (e.kind) {
      case Event::Kind::Key: Input::QueueKey(e.key, e.down); break;
      case Event::Kind::MouseMove: Input::QueueMouseMove(e.v); break;
      case Event::Kind::MouseButton: Input::QueueMouseButton(e.button, e.down); break;
      case Event::Kind::Scroll: Input::QueueScroll(e.v); break;
      case Event::Kind::Touch: Input::QueueTouch(e.finger, e.phase, e.v); break;
      case Event::Kind::Focus: Input::QueueFocus(e.down); break;
      case Event::Kind::Text: Input::QueueText(e.text); break;
    }
  }
}

namespace {
// Leaves `out` untouched unless `v` is exactly two numbers; whole numbers and fractions both pass.
bool ReadVec2(const Json& v, glm::vec2& out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>()};
  return true;
}
}  // namespace

// Events gather in `made`, so a bad entry leaves `out` as it was, and success replaces its former
// contents instead of adding to them.
bool ScriptedInput::FromJson(const Json& json, ScriptedInput& out, std::string& error) {
  ScriptedInput made;
  const Json* events = json.is_object() && json.contains("events") ? &json["events"] : nullptr;
  if (!events || !events->is_array()) {
    error = "an input script needs an \"events\" array";
    return false;
  }
  for (size_t i = 0; i < events->size(); ++i) {
    const Json& e = (*events)[i];
    const std::string where = "event " + std::to_string(i) + ": ";
    // The parser stores whole numbers from 0 as unsigned, so -1 and 3.0 are both refused here.
    if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_unsigned()) {
      error = where + "needs a \"frame\" (a whole number from 0)";
      return false;
    }
    const uint64_t frame = e["frame"].get<uint64_t>();
    // A missing or non-boolean "down" counts as false: a key or button entry without it is a
    // release.
    const bool down = e.contains("down") && e["down"].is_boolean() && e["down"].get<bool>();
    glm::vec2 v;
    // The first matching branch decides the kind, so an entry with both "key" and "mouse" yields
    // only the key event.
    if (e.contains("key")) {
      KeyCode key = e["key"].is_string() ? KeyFromName(e["key"].get<std::string>())
                    : e["key"].is_number_integer() ? KeyCode(e["key"].get<int>())
                                                   : KeyCode::None;
      if (key == KeyCode::None) {
        error = where + "unknown key";
        return false;
      }
      down ? made.KeyDown(frame, key) : made.KeyUp(frame, key);
    } else if (e.contains("touch")) {
      // Stationary is left out because QueueTouch does not accept it.
      static const std::pair<const char*, TouchPhase> phases[] = {
          {"Began", TouchPhase::Began}, {"Moved", TouchPhase::Moved}, {"Ended", TouchPhase::Ended},
          {"Canceled", TouchPhase::Canceled}};
      const TouchPhase* phase = nullptr;
      if (e.contains("phase") && e["phase"].is_string())
        for (const auto& [n, p] : phases)
          if (e["phase"].get<std::string>() == n) phase = &p;
      // ReadVec2 comes last and fills `v`, which the touch below uses.
      if (!e["touch"].is_number_integer() || !phase || !e.contains("position") || !ReadVec2(e["position"], v)) {
        error = where + "a touch needs a finger number, a \"phase\" (Began, Moved, Ended, Canceled) and a \"position\"";
        return false;
      }
      made.Touch(frame, e["touch"].get<int64_t>(), *phase, v);
    } else if (e.contains("mouse") || e.contains("button")) {
      // "mouse" and "button" may share an entry; the move is added first, so the button acts at
      // the new position.
      if (e.contains("mouse")) {
        if (!ReadVec2(e["mouse"], v)) {
          error = where + "\"mouse\" needs [x, y]";
          return false;
        }
        made.MouseMove(frame, v);
      }
      if (e.contains("button")) {
        if (!e["button"].is_number_integer() || e["button"].get<int>() < 0 || e["button"].get<int>() > 6) {
          error = where + "\"button\" needs 0 to 6";
          return false;
        }
        made.MouseButton(frame, e["button"].get<int>(), down);
      }
    } else if (e.contains("scroll")) {
      if (!ReadVec2(e["scroll"], v)) {
        error = where + "\"scroll\" needs [x, y]";
        return false;
      }
      made.Scroll(frame, v);
    } else if (e.contains("focus") && e["focus"].is_boolean()) {
      made.Focus(frame, e["focus"].get<bool>());
    } else if (e.contains("text") && e["text"].is_string()) {
      made.Text(frame, e["text"].get<std::string>());
    } else {
      // A "focus" that is not a boolean or a "text" that is not a string also ends up here, since
      // those branches test the type in their condition.
      error = where + "needs one of \"key\", \"mouse\", \"button\", \"scroll\", \"touch\", \"focus\", \"text\"";
      return false;
    }
  }
  made.Sort();
  out = std::move(made);
  return true;
}

namespace {
RunHook InputHook() {
  RunHook hook;
  hook.option = "--input";
  hook.usage = "--input FILE    play the input events of a JSON script (frame by frame)";
  hook.before_run = [](World&, const RunOptions& options) -> int {
    // Relies on the option being present in `extra`; at() does not supply a default.
    const std::string& path = options.extra.at("--input");
    auto text = ReadFile(path);
    if (!text) {
      Log::Error("Input script \"" + path + "\" cannot be read (" + LastFileError() + ")");
      return 2;
    }
    Json json = ParseJsonLimited(*text, "Input script \"" + path + "\"");
    auto script = std::make_shared<ScriptedInput>();
    std::string error;
    // The discarded test comes first so that FromJson sees only parsed JSON; `error` is then still
    // empty, hence the separate "not JSON" message.
    if (json.is_discarded() || !ScriptedInput::FromJson(json, *script, error)) {
      Log::Error("Input script \"" + path + "\": " +
                 (json.is_discarded() ? "not JSON" : error));
      return 2;
    }
    // Installed only after the whole file has been read, so a failed load leaves Input's current
    // script alone.
    Input::SetScript(script);
    return 0;
  };
  return hook;
}
// The constant exists for its initializer, which registers the hook without any explicit call.
const bool kHook = RegisterRunHook(InputHook());
}  // namespace

}  // namespace engine
