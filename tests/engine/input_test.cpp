/*
 * Checks what game code reads from Input in each frame, for events that come from direct queue
 * calls, from scripts and from SDL. Queued events wait until BeginFrame, which turns them into
 * that frame's pressed, held and released flags, touches, pointer, scroll and text. A script's
 * Feed and TranslateEvent both put events into that same queue, so either must run before the
 * BeginFrame that should show them. Input is shared static state, which the fixture resets around
 * each test. The last test follows window events all the way to a toggle and a button on a canvas.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/app/Commands.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/window/WindowEvents.h"
#include "ui_test_support.h"

using namespace engine;

namespace {

// Records what the space key and the primary button read in each update.
class KeyWatcher : public Component {
 public:
  struct Sample {
    // down and up mark the frame of the change; held is the state once that frame's events have
    // been applied. A quick tap can therefore have down and up set with held clear.
    bool down, held, up;
    bool button_down, button_held;
  };
  // One entry for each update, oldest first.
  std::vector<Sample> samples;
  // The held state is asked for by name and the changes by code, so both ways of looking up a key
  // are covered.
  void OnUpdate() override {
    samples.push_back({Input::GetKeyDown(KeyCode::Space), Input::GetKey("space"), Input::GetKeyUp(KeyCode::Space),
                       Input::GetMouseButtonDown(0), Input::GetMouseButton(0)});
  }
};

// Input belongs to no World and outlives each test. Resetting on both sides keeps held keys or
// queued events from leaking in from an earlier test or out to a later one.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
};

}  // namespace

TEST_F(InputTest, PressedAndReleasedHoldForExactlyOneFrame) {
  World world;
  auto* w = world.CreateObject("w")->AddComponent<KeyWatcher>();
  auto script = std::make_shared<ScriptedInput>();
  script->PressKey(3, KeyCode::Space, 3);  // down at frame 3, up at frame 6
  script->KeyDown(8, KeyCode::Space).KeyUp(8, KeyCode::Space);  // a tap between two frames
  // The script is shared with Input, so the test can still ask it at the end whether it has
  // finished.
  Input::SetScript(script);
  world.RunFrames(9, 1.0f / 60);
  // Made before the first frame, the watcher updates in every frame from frame 1 on.
  ASSERT_EQ(w->samples.size(), 9u);
  // Frames count from 1 and samples from 0: frame 3 is samples[2].
  auto at = [&](int frame) { return w->samples[size_t(frame - 1)]; };
  EXPECT_FALSE(at(2).down || at(2).held || at(2).up);
  EXPECT_TRUE(at(3).down && at(3).held && !at(3).up);
  EXPECT_TRUE(!at(4).down && at(4).held && !at(4).up);
  EXPECT_TRUE(!at(5).down && at(5).held);
  // Pressed at frame 3 for 3 frames: down in 3, held in 3, 4 and 5, and up in 6, where it is no
  // longer held.
  EXPECT_TRUE(!at(6).down && !at(6).held && at(6).up);
  EXPECT_FALSE(at(7).down || at(7).held || at(7).up);
  EXPECT_TRUE(at(8).down && !at(8).held && at(8).up) << "pressed and released, never held";
  EXPECT_FALSE(at(9).down || at(9).up);
  EXPECT_TRUE(script->finished());
}

TEST_F(InputTest, EventsQueuedBetweenFramesApplyAtTheNextFrame) {
  Input::QueueKey(KeyCode::A, true);
  EXPECT_FALSE(Input::GetKey(KeyCode::A)) << "not before the frame starts";
  Input::BeginFrame(1);
  // Key names are matched without regard to case.
  EXPECT_TRUE(Input::GetKeyDown("a") && Input::GetKey("A"));
  Input::QueueKey(KeyCode::A, true);  // a repeat while held is not a new press
  Input::BeginFrame(2);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
  // anyKey follows the held state, while anyKeyDown needs a new press in this frame; the repeat
  // gives none.
  EXPECT_TRUE(Input::anyKey());
  EXPECT_FALSE(Input::anyKeyDown());
  // An unknown name reads as a key that is not held.
  EXPECT_FALSE(Input::GetKey("no such key"));
}

// The table is checked in both directions, so the name that KeyName gives must lead KeyFromName
// back to the same code.
TEST_F(InputTest, KeyNamesAndCodes) {
  const std::pair<const char*, KeyCode> table[] = {
      {"space", KeyCode::Space},   {"z", KeyCode::Z},          {"c", KeyCode::C},
      {"return", KeyCode::Return}, {"backspace", KeyCode::Backspace}, {"escape", KeyCode::Escape},
      {"7", KeyCode::Alpha7},      {"left shift", KeyCode::LeftShift}, {"up", KeyCode::UpArrow},
      {"f11", KeyCode::F11},       {"[3]", KeyCode::Keypad3},  {"mouse 1", KeyCode::Mouse1}};
  for (const auto& [name, code] : table) {
    EXPECT_EQ(KeyFromName(name), code) << name;
    EXPECT_EQ(KeyName(code), name);
  }
  // The numbers the controls are authored with.
  EXPECT_EQ(int(KeyCode::Space), 32);
  // Letters carry the code of the lower-case character, 122 for z and not 90. Renumbering the enum
  // would bind stored controls to other keys.
  EXPECT_EQ(int(KeyCode::Z), 122);
  EXPECT_EQ(int(KeyCode::C), 99);
  EXPECT_EQ(int(KeyCode::Return), 13);
  EXPECT_EQ(int(KeyCode::Backspace), 8);
  EXPECT_EQ(int(KeyCode::Escape), 27);
  // Capitals are accepted on the way in, though KeyName gives lower case.
  EXPECT_EQ(KeyFromName("Left Shift"), KeyCode::LeftShift);
  EXPECT_EQ(KeyFromName("nothing"), KeyCode::None);
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
  // The device's own finger number, 1001, does not reach the game: the touch gets the lowest free
  // id, here 0.
  Input::QueueTouch(1001, TouchPhase::Began, {100, 50});
  Input::BeginFrame(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).finger_id, 0);
  // No event for the finger in this frame, so the touch stays in the list and its phase turns to
  // Stationary.
  Input::BeginFrame(2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::QueueTouch(1001, TouchPhase::Moved, {104, 53});
  // Two moves in one frame merge into one: from (100, 50) at the last frame to (110, 58) gives a
  // delta of (10, 8), not just the last step of (6, 5).
  Input::QueueTouch(1001, TouchPhase::Moved, {110, 58});
  Input::QueueTouch(77, TouchPhase::Began, {300, 200});
  Input::BeginFrame(3);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).delta_position, glm::vec2(10, 8)) << "movement since the last frame";
  EXPECT_EQ(Input::GetTouch(1).finger_id, 1);
  // A lifted touch stays readable for one more frame with the phase Ended, and leaves the list in
  // the frame after.
  Input::QueueTouch(1001, TouchPhase::Ended, {110, 58});
  Input::BeginFrame(4);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).delta_position, glm::vec2(0));
  Input::BeginFrame(5);
  ASSERT_EQ(Input::touchCount(), 1);
  // The index is a place in the list and finger_id is the identity: the second finger moves up to
  // index 0 but keeps its id 1.
  EXPECT_EQ(Input::GetTouch(0).finger_id, 1);
  // A tap inside one frame: Began, then Ended in the next one; the freed id is reused.
  Input::QueueTouch(5, TouchPhase::Began, {10, 10});
  // The lift is held back to frame 7, because a touch has a single phase per frame and Began would
  // otherwise be lost.
  Input::QueueTouch(5, TouchPhase::Ended, {10, 10});
  Input::BeginFrame(6);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  // The new touch comes second in the list yet takes id 0, which the first finger gave back.
  EXPECT_EQ(Input::GetTouch(1).finger_id, 0);
  Input::BeginFrame(7);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  Input::BeginFrame(8);
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(9).phase, TouchPhase::Began) << "out of range reads a default touch";
}

TEST_F(InputTest, TheMouseCanStandInForOneTouch) {
  Input::QueueMouseMove({20, 30});
  Input::QueueMouseButton(0, true);
  Input::BeginFrame(1);
  EXPECT_EQ(Input::touchCount(), 0) << "off by default";
  // The button is let go before the setting is switched on, so that the next press starts a touch
  // of its own.
  Input::QueueMouseButton(0, false);
  Input::BeginFrame(2);
  Input::SetMouseStandsInForTouch(true);
  Input::QueueMouseButton(0, true);
  Input::BeginFrame(3);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(20, 30));
  // The drag shows as touch movement, from (20, 30) to (25, 30).
  Input::QueueMouseMove({25, 30});
  Input::BeginFrame(4);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).delta_position, glm::vec2(5, 0));
  Input::QueueMouseButton(0, false);
  Input::BeginFrame(5);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // Standing in for a touch takes nothing away from the mouse: its button still reports the
  // release.
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Input::BeginFrame(6);
  EXPECT_EQ(Input::touchCount(), 0);
}

// Scroll and typed text belong to one frame and are empty in the next, while the pointer's place
// and held keys last.
TEST_F(InputTest, MouseScrollAndFocus) {
  Input::QueueMouseMove({640, 10});
  Input::QueueScroll({0, 1});
  // Scroll steps within a frame add up: 1 and 2 read as 3.
  Input::QueueScroll({0, 2});
  Input::QueueKey(KeyCode::W, true);
  Input::QueueText("é!");
  Input::BeginFrame(1);
  EXPECT_EQ(Input::mousePosition(), glm::vec3(640, 10, 0));
  EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 3));
  EXPECT_EQ(Input::inputString(), "é!");
  EXPECT_TRUE(Input::hasFocus());
  Input::BeginFrame(2);
  EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0));
  EXPECT_EQ(Input::inputString(), "");
  // Losing the focus lets go of held keys, so none stays stuck.
  Input::QueueFocus(false);
  Input::BeginFrame(3);
  EXPECT_FALSE(Input::hasFocus());
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  // The forced release reads like an ordinary one, so code that waits for the key to come up still
  // sees it.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
}

// Reading a script is all or nothing: the target changes when the whole text is valid and is left
// as it was otherwise.
TEST_F(InputTest, ScriptFilesAreReadAndCheckedWhole) {
  ScriptedInput script;
  std::string error;
  ASSERT_TRUE(ScriptedInput::FromJson(Json::parse(R"({ "events": [
      { "frame": 2, "key": "space", "down": true },
      { "frame": 1, "mouse": [5, 6], "button": 1, "down": true },
      { "frame": 3, "touch": 4, "phase": "Began", "position": [7, 8] },
      { "frame": 3, "scroll": [0, -1] },
      { "frame": 4, "focus": false },
      { "frame": 4, "text": "hi" } ] })"), script, error)) << error;
  // Six entries make seven events, because the one with both a mouse position and a button counts
  // as two.
  EXPECT_EQ(script.size(), 7u);
  // Feed only queues the events; the BeginFrame after it makes them readable.
  script.Feed(1);
  Input::BeginFrame(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::mousePosition(), glm::vec3(5, 6, 0));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "frame 2's event waits";
  // Frame 2 was skipped, so this hands over the events of frames 2 and 3 together; an event whose
  // frame has passed is late, not lost.
  script.Feed(3);
  Input::BeginFrame(3);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_EQ(Input::touchCount(), 1);
  // The focus and text events of frame 4 are still waiting.
  EXPECT_FALSE(script.finished());

  // In order: no frame or direction, an unknown key, an unknown phase, a button out of range, an
  // entry with nothing to do, and no list of events.
  const char* bad[] = {
      R"({ "events": [ { "key": "space" } ] })",
      R"({ "events": [ { "frame": 1, "key": "warp drive", "down": true } ] })",
      R"({ "events": [ { "frame": 1, "touch": 0, "phase": "Sideways", "position": [0, 0] } ] })",
      R"({ "events": [ { "frame": 1, "button": 9, "down": true } ] })",
      R"({ "events": [ { "frame": 1 } ] })",
      R"({ "steps": [] })"};
  for (const char* text : bad) {
    ScriptedInput kept;
    // One event is there beforehand, so a reader that cleared or added to the target before
    // failing would show in the size.
    kept.KeyDown(1, KeyCode::A);
    EXPECT_FALSE(ScriptedInput::FromJson(Json::parse(text), kept, error)) << text;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(kept.size(), 1u) << "a bad script changes nothing";
  }
}

// Events are ordered by frame, and those of one frame must keep the order of the file. A sort that
// shuffles equal frames could turn down, up into up, down and leave the key held.
TEST_F(InputTest, ScriptEventsOutOfFrameOrderPlayByFrameAndInFileOrderWithinAFrame) {
  ScriptedInput script;
  std::string error;
  ASSERT_TRUE(ScriptedInput::FromJson(Json::parse(R"({ "events": [
      { "frame": 3, "text": "c" },
      { "frame": 2, "key": "b", "down": true },
      { "frame": 1, "text": "x" },
      { "frame": 2, "text": "1" },
      { "frame": 3, "key": "b", "down": false },
      { "frame": 1, "text": "y" },
      { "frame": 2, "key": "b", "down": false },
      { "frame": 2, "text": "2" },
      { "frame": 3, "key": "b", "down": true } ] })"), script, error)) << error;
  // Feed has to come first; after BeginFrame its events would wait for the next frame.
  auto play = [&](uint64_t frame) {
    script.Feed(frame);
    Input::BeginFrame(frame);
  };
  play(1);
  EXPECT_EQ(Input::inputString(), "xy");
  play(2);
  EXPECT_EQ(Input::inputString(), "12");
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::B) && Input::GetKeyUp(KeyCode::B) && !Input::GetKey(KeyCode::B))
      << "down, then up: as the file has them";
  // Added while playing, for a frame already gone: played with the next feed, ahead of that frame's events.
  script.Text(1, "!");
  // The late "!" belongs to frame 1, so it comes ahead of the "c" of frame 3.
  play(3);
  EXPECT_EQ(Input::inputString(), "!c");
  // B was let go in frame 2, so the release that comes first here finds nothing held and the press
  // after it stands.
  EXPECT_TRUE(Input::GetKey(KeyCode::B)) << "up, then down: held";
  EXPECT_TRUE(script.finished());
}

TEST_F(InputTest, TheInputOptionIsARunHook) {
  bool found = false;
  // The result gathers over the hooks, so the option's place in the list does not matter. The hook
  // must also have a function to call before the run.
  for (const RunHook& h : RunHooks()) found |= h.option == "--input" && h.before_run != nullptr;
  EXPECT_TRUE(found);
}

// ---------------------------------------------------------------- the window's events

namespace {

// A 1280 x 720 window whose drawable matches it; events in window points, y down.
const WindowGeometry kWindow{{1280, 720}, {1280, 720}};

SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  // Zeroed first, so the fields a test does not set have a known value.
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL gives touch positions as fractions of the window, while the tests use window points: x = 640
// becomes 0.5. y counts downwards here, as for the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = float(x) / 1280.0f;
  e.tfinger.y = float(y) / 720.0f;
  return e;
}

// Just the key symbol is set; the repeat field stays zero, as in a first press.
SDL_Event Key(bool down, SDL_Keycode key) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  return e;
}

// Queues the events in order and checks on the way that plain input asks nothing of the window
// itself. No frame starts here, so events sent together arrive between the same two frames.
void Send(std::initializer_list<SDL_Event> events) {
  for (const SDL_Event& e : events) EXPECT_EQ(TranslateEvent(e, kWindow), WindowRequest::None);
}

// What the primary button and the mouse read in one frame.
struct MouseFrame {
  bool down, held, up;
  glm::vec2 position;
  // The position is compared exactly, which holds because the test's coordinates are whole
  // numbers.
  bool operator==(const MouseFrame&) const = default;
};

MouseFrame ReadMouse() {
  return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
          glm::vec2(Input::mousePosition())};
}

// GoogleTest uses this to print a readable state when a comparison fails.
std::ostream& operator<<(std::ostream& out, const MouseFrame& f) {
  return out << (f.down ? "down " : "") << (f.held ? "held " : "") << (f.up ? "up " : "") << "at (" << f.position.x
             << ", " << f.position.y << ")";
}

}  // namespace

// Mouse buttons differ from keys here: a key tap sets down and up in one frame, but a fast click
// is spread over two, so that code which watches the held state sees it.
TEST_F(InputTest, AClickWithinOneFrameIsPressedInOneFrameAndReleasedInTheNext) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;  // all between two frames
    std::vector<MouseFrame> frames;
  };
  // Window y counts from the top and Input's from the bottom: 535 becomes 185 and 540 becomes 180.
  const glm::vec2 a(300, 720 - 535), b(310, 720 - 540);  // window (300, 535) and (310, 540), y up
  // A double click needs four frames: press, release, press, release. When the pointer moves
  // between press and release, the move waits along with the release, so frame 1 still reads the
  // place of the press. In the last case the press carries its own position, which overrides the
  // earlier move.
  const Case cases[] = {
      {"a click", {MouseButton(true, 300, 535), MouseButton(false, 300, 535)},
       {{true, true, false, a}, {false, false, true, a}, {false, false, false, a}}},
      {"a double click",
       {MouseButton(true, 300, 535), MouseButton(false, 300, 535), MouseButton(true, 300, 535),
        MouseButton(false, 300, 535)},
       {{true, true, false, a}, {false, false, true, a}, {true, true, false, a}, {false, false, true, a},
        {false, false, false, a}}},
      {"pressed at one place, let go at another",
       {MouseButton(true, 300, 535), MouseMotion(310, 540), MouseButton(false, 310, 540)},
       {{true, true, false, a}, {false, false, true, b}, {false, false, false, b}}},
      {"a press alone", {MouseMotion(310, 540), MouseButton(true, 300, 535)},
       {{true, true, false, a}, {false, true, false, a}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with nothing held or queued, and its frames count from 1 again.
    Input::Reset();
    for (const SDL_Event& e : c.events) TranslateEvent(e, kWindow);
    for (size_t i = 0; i < c.frames.size(); ++i) {
      Input::BeginFrame(i + 1);
      EXPECT_EQ(ReadMouse(), c.frames[i]) << "frame " << i + 1;
    }
  }
}

TEST_F(InputTest, EventsAfterAFastClickKeepTheirOrderAndKeyTapsStayInOneFrame) {
  // The click's release cannot share a frame with its press, so the queue stops there and what
  // follows waits too. Letting the keys overtake it would change the order in which things
  // happened.
  Send({Key(true, SDLK_a), MouseButton(true, 10, 10), MouseButton(false, 10, 10), Key(false, SDLK_a),
        Key(true, SDLK_b), Key(false, SDLK_b)});
  Input::BeginFrame(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A) && Input::GetKey(KeyCode::A));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetKey(KeyCode::B)) << "queued after the click, it waits with the release";
  Input::BeginFrame(2);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // A was let go after the click's release, so its key up arrives in the same frame as that
  // release.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A) && !Input::GetKey(KeyCode::A));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::B) && Input::GetKeyUp(KeyCode::B) && !Input::GetKey(KeyCode::B))
      << "a key pressed and released in one frame is not held";
  Input::BeginFrame(3);
  EXPECT_FALSE(Input::anyKey() || Input::anyKeyDown());
}

// The canvas of the check scene, on a 1280 x 720 screen, read from the engine's Input as the
// running game does: a toggle at window point (300, 535) and a button at (640, 400).
class WindowClickTest : public InputTest {
 protected:
  // Both sizes are the same, so one canvas unit is one screen pixel and the window points can be
  // compared directly.
  WindowClickTest() : scene({1280, 720}, {1280, 720}) {
    // Covers x 280 to 320 and y 165 to 205. The middle, (300, 185), is window point (300, 535)
    // with y flipped.
    GameObject* t = scene.Add("Toggle", nullptr, {{0, 0}, {0, 0}, {0, 0}, {280, 165}, {40, 40}});
    t->AddComponent<ui::Image>();
    toggle = t->AddComponent<ui::Toggle>();
    // Starts on, so a single click shows as off.
    toggle->is_on = true;
    // Covers x 590 to 690 and y 290 to 350, with its middle at (640, 320), which is window point
    // (640, 400).
    GameObject* b = scene.Add("Button", nullptr, {{0, 0}, {0, 0}, {0, 0}, {590, 290}, {100, 60}});
    b->AddComponent<ui::Image>();
    b->AddComponent<ui::Button>()->onClick.Add([this] { ++clicks; });
    scene.Step();
  }
  // Members are built in the order they are declared and destroyed in reverse, so this one is
  // there before the scene and goes after it. Keep the two in this order.
  ui_test::KeepScreenSize keep_screen;
  ui_test::UIScene scene;
  ui::Toggle* toggle = nullptr;
  int clicks = 0;
};

// The toggle's state and the count of clicks carry over from one block to the next, so the
// expected values depend on the order of the blocks.
TEST_F(WindowClickTest, FastClicksTapsAndTouchesReachTheCanvas) {
  Send({MouseMotion(300, 535), MouseButton(true, 300, 535), MouseButton(false, 300, 535)});
  // Two frames, one for the press and one for the release that was held back.
  scene.Step(2);
  EXPECT_FALSE(toggle->isOn()) << "a click inside one frame flips the toggle";
  // Held over several frames, as before.
  Send({MouseButton(true, 300, 535)});
  scene.Step(3);
  Send({MouseButton(false, 300, 535)});
  scene.Step();
  EXPECT_TRUE(toggle->isOn());
  // Two quick clicks in one frame are two clicks.
  Send({MouseButton(true, 300, 535), MouseButton(false, 300, 535), MouseButton(true, 300, 535),
        MouseButton(false, 300, 535)});
  // Four frames for two clicks: the toggle goes off and on again. Had they merged into one click,
  // it would be off.
  scene.Step(4);
  EXPECT_TRUE(toggle->isOn());
  // The press lands where it was made, even when the pointer went on before the frame.
  Send({MouseButton(true, 640, 400), MouseButton(false, 640, 400), MouseMotion(900, 100)});
  scene.Step(2);
  EXPECT_EQ(clicks, 1);
  // A touch that lifts in the frame it went down is a tap.
  Send({Finger(SDL_FINGERDOWN, 42, 640, 400), Finger(SDL_FINGERUP, 42, 640, 400)});
  // The touch begins in the first frame and ends in the second, like the fast click.
  scene.Step(2);
  EXPECT_EQ(clicks, 2);
  // And so is a fast click while the mouse stands in for a touch.
  Input::SetMouseStandsInForTouch(true);
  Send({MouseButton(true, 640, 400), MouseButton(false, 640, 400)});
  scene.Step(2);
  // One more and not two: the click must not count both as a mouse click and as the touch it
  // stands in for.
  EXPECT_EQ(clicks, 3);
}
