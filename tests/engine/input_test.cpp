#include <gtest/gtest.h>

#include "engine/app/Commands.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

using namespace engine;

namespace {

// Records what the space key and the primary button read in each update.
class KeyWatcher : public Component {
 public:
  struct Sample {
    bool down, held, up;
    bool button_down, button_held;
  };
  std::vector<Sample> samples;
  void OnUpdate() override {
    samples.push_back({Input::GetKeyDown(KeyCode::Space), Input::GetKey("space"), Input::GetKeyUp(KeyCode::Space),
                       Input::GetMouseButtonDown(0), Input::GetMouseButton(0)});
  }
};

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
  Input::SetScript(script);
  world.RunFrames(9, 1.0f / 60);
  // Made before the first frame, the watcher updates in every frame from frame 1 on.
  ASSERT_EQ(w->samples.size(), 9u);
  auto at = [&](int frame) { return w->samples[size_t(frame - 1)]; };
  EXPECT_FALSE(at(2).down || at(2).held || at(2).up);
  EXPECT_TRUE(at(3).down && at(3).held && !at(3).up);
  EXPECT_TRUE(!at(4).down && at(4).held && !at(4).up);
  EXPECT_TRUE(!at(5).down && at(5).held);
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
  EXPECT_TRUE(Input::GetKeyDown("a") && Input::GetKey("A"));
  Input::QueueKey(KeyCode::A, true);  // a repeat while held is not a new press
  Input::BeginFrame(2);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::anyKey());
  EXPECT_FALSE(Input::anyKeyDown());
  EXPECT_FALSE(Input::GetKey("no such key"));
}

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
  EXPECT_EQ(int(KeyCode::Z), 122);
  EXPECT_EQ(int(KeyCode::C), 99);
  EXPECT_EQ(int(KeyCode::Return), 13);
  EXPECT_EQ(int(KeyCode::Backspace), 8);
  EXPECT_EQ(int(KeyCode::Escape), 27);
  EXPECT_EQ(KeyFromName("Left Shift"), KeyCode::LeftShift);
  EXPECT_EQ(KeyFromName("nothing"), KeyCode::None);
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
  Input::QueueTouch(1001, TouchPhase::Began, {100, 50});
  Input::BeginFrame(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  Input::BeginFrame(2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::QueueTouch(1001, TouchPhase::Moved, {104, 53});
  Input::QueueTouch(1001, TouchPhase::Moved, {110, 58});
  Input::QueueTouch(77, TouchPhase::Began, {300, 200});
  Input::BeginFrame(3);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, 8)) << "movement since the last frame";
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  Input::QueueTouch(1001, TouchPhase::Ended, {110, 58});
  Input::BeginFrame(4);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0));
  Input::BeginFrame(5);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  // A tap inside one frame: Began, then Ended in the next one; the freed id is reused.
  Input::QueueTouch(5, TouchPhase::Began, {10, 10});
  Input::QueueTouch(5, TouchPhase::Ended, {10, 10});
  Input::BeginFrame(6);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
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
  Input::QueueMouseButton(0, false);
  Input::BeginFrame(2);
  Input::SetMouseStandsInForTouch(true);
  Input::QueueMouseButton(0, true);
  Input::BeginFrame(3);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(20, 30));
  Input::QueueMouseMove({25, 30});
  Input::BeginFrame(4);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, 0));
  Input::QueueMouseButton(0, false);
  Input::BeginFrame(5);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Input::BeginFrame(6);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MouseScrollAndFocus) {
  Input::QueueMouseMove({640, 10});
  Input::QueueScroll({0, 1});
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
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
}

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
  EXPECT_EQ(script.size(), 7u);
  script.Feed(1);
  Input::BeginFrame(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::mousePosition(), glm::vec3(5, 6, 0));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "frame 2's event waits";
  script.Feed(3);
  Input::BeginFrame(3);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_FALSE(script.finished());

  const char* bad[] = {
      R"({ "events": [ { "key": "space" } ] })",
      R"({ "events": [ { "frame": 1, "key": "warp drive", "down": true } ] })",
      R"({ "events": [ { "frame": 1, "touch": 0, "phase": "Sideways", "position": [0, 0] } ] })",
      R"({ "events": [ { "frame": 1, "button": 9, "down": true } ] })",
      R"({ "events": [ { "frame": 1 } ] })",
      R"({ "steps": [] })"};
  for (const char* text : bad) {
    ScriptedInput kept;
    kept.KeyDown(1, KeyCode::A);
    EXPECT_FALSE(ScriptedInput::FromJson(Json::parse(text), kept, error)) << text;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(kept.size(), 1u) << "a bad script changes nothing";
  }
}

TEST_F(InputTest, TheInputOptionIsARunHook) {
  bool found = false;
  for (const RunHook& h : RunHooks()) found |= h.option == "--input" && h.before_run != nullptr;
  EXPECT_TRUE(found);
}
