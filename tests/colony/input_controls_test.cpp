// The per-frame state of the keyboard and the touches: the move vector from keys and arrows,
// number keys, the arrows' navigation pulse, the build-rotation and menu keys, and a finger's
// tap against its drag and pinch.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/input/KeyCode.h"
#include "input_test_support.h"

namespace Quarrow::Testing {
namespace {

using engine::Input;
using engine::KeyCode;

class ControlStateTest : public ControlsTest {
 protected:
  // Holds the keys for a frame, lets them go after it.
  void HoldFor1Frame(std::initializer_list<KeyCode> keys) {
    // Only key-down events are queued, so the keys stay down after this frame until a key-up is
    // queued. The tests use that to tell a held key from a new press.
    for (KeyCode k : keys) Input::QueueKey(k, true);
    Frames(1);
  }
  void Release(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys) Input::QueueKey(k, false);
    Frames(1);
  }
};

TEST_F(ControlStateTest, KeysAndArrowsMakeOneMoveOfAtMostUnitLength) {
  constexpr float kHalf = 0.70710678f;  // each of a diagonal of length 1
  struct Case {
    std::vector<KeyCode> keys;
    glm::vec2 move;
  };
  // The letters and arrows have opposite x signs: A and RightArrow give +1, D and LeftArrow give
  // -1. S with LeftArrow thus sums to (-1, -1), of length 1.414, and is scaled to (-0.707,
  // -0.707).
  const std::vector<Case> cases = {
      {{KeyCode::W, KeyCode::D}, {-kHalf, kHalf}},
      {{KeyCode::D, KeyCode::RightArrow}, {0, 0}},  // D and Right point opposite ways
      {{KeyCode::A}, {1, 0}},
      {{KeyCode::D}, {-1, 0}},
      {{KeyCode::S, KeyCode::LeftArrow}, {-kHalf, -kHalf}},
      {{KeyCode::W, KeyCode::UpArrow}, {0, 1}},  // two units up, limited to one
      {{KeyCode::W, KeyCode::S}, {0, 0}},
      {{}, {0, 0}},
  };
  for (const Case& c : cases) {
    for (KeyCode k : c.keys) Input::QueueKey(k, true);
    Frames(1);
    EXPECT_NEAR(controls->GetMove().x, c.move.x, 1e-4) << "case " << (&c - cases.data());
    EXPECT_NEAR(controls->GetMove().y, c.move.y, 1e-4) << "case " << (&c - cases.data());
    EXPECT_EQ(controls->IsMoving(), glm::length(c.move) > 0.1f);
    // The keys go up before the next case, or its sum would include them.
    for (KeyCode k : c.keys) Input::QueueKey(k, false);
    Frames(1);
    EXPECT_EQ(controls->GetMove(), glm::vec2(0.0f)) << "a released key leaves no move";
  }
}

TEST_F(ControlStateTest, TheHighestNumberPressedInAFrameWinsAndZeroIsNone) {
  HoldFor1Frame({KeyCode::Alpha3, KeyCode::Alpha7});
  EXPECT_EQ(controls->press_number, 7);
  EXPECT_TRUE(controls->IsPressNumber(7));
  EXPECT_FALSE(controls->IsPressNumber(3));
  // No event is queued here, so both keys are still down and press_number falls back to -1, its
  // value for none.
  Frames(1);
  EXPECT_EQ(controls->press_number, -1) << "held, not pressed again";
  Release({KeyCode::Alpha3, KeyCode::Alpha7});
  HoldFor1Frame({KeyCode::Alpha0});
  EXPECT_EQ(controls->press_number, -1);
}

TEST_F(ControlStateTest, AnArrowHeldGivesOnePulseAndAnotherOnlyAfterLettingGo) {
  std::vector<glm::vec2> pulses;
  // Reads the pulse after each frame, so a pulse lasting two frames would show as two entries.
  auto record = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      pulses.push_back(controls->GetUIMove());
    }
  };
  Input::QueueKey(KeyCode::RightArrow, true);
  record(3);
  Input::QueueKey(KeyCode::UpArrow, true);  // a second arrow while the first is held: no new pulse
  record(1);
  Input::QueueKey(KeyCode::RightArrow, false);
  Input::QueueKey(KeyCode::UpArrow, false);
  record(1);
  Input::QueueKey(KeyCode::RightArrow, true);
  record(2);
  // By frame: RightArrow pulses, two frames held, one with UpArrow added, one with both released,
  // then a new pulse and one frame held: 3 + 1 + 1 + 2 = 7 entries.
  const std::vector<glm::vec2> want = {{1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {0, 0}};
  EXPECT_EQ(pulses, want);
}

TEST_F(ControlStateTest, RotationMenuAndActionKeysReadForTheFrame) {
  int accepted = 0, cancelled = 0;
  controls->onMenuAccept.Add([&] { ++accepted; });
  controls->onMenuCancel.Add([&] { ++cancelled; });
  HoldFor1Frame({KeyCode::Z, KeyCode::Return, KeyCode::Escape, KeyCode::Space, KeyCode::LeftShift});
  EXPECT_EQ(controls->GetRotateBuild(), -1);
  EXPECT_TRUE(controls->IsPressMenuAccept() && controls->IsPressUISelect());
  EXPECT_TRUE(controls->IsPressPause());
  EXPECT_TRUE(controls->IsPressSpace() && controls->IsPressAction() && controls->IsPressUIUse());
  EXPECT_TRUE(controls->IsHoldShift());
  EXPECT_EQ(accepted, 1);
  // C is only queued here; the frame inside HoldFor1Frame applies it together with Backspace. Z is
  // still down from the first call, so -1 and +1 cancel to 0.
  Input::QueueKey(KeyCode::C, true);
  HoldFor1Frame({KeyCode::Backspace});
  EXPECT_EQ(controls->GetRotateBuild(), 0) << "both rotation keys held";
  // Return, Escape and Space are still down, but a press reads true only in the frame the key goes
  // down.
  EXPECT_FALSE(controls->IsPressMenuAccept() || controls->IsPressPause() || controls->IsPressSpace());
  EXPECT_TRUE(controls->IsPressMenuCancel() && controls->IsPressUICancel());
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(accepted, 1);
  Release({KeyCode::Z});
  EXPECT_EQ(controls->GetRotateBuild(), 1);
}

TEST_F(ControlStateTest, AFingerMovedTenPixelsIsATapAndOneMovedFartherPans) {
  Selectable* rock = Thing("Rock", {-8, 0, 0});
  Frames(1);
  const glm::vec2 at = ScreenOf({-8, 1, 0});
  struct Case {
    float moved;  // pixels
    bool tap;
  };
  // Exactly 10 pixels still taps and 10.5 already drags. In the last case 40 pixels pan by -20 *
  // 40 / 720 = -1.11.
  for (const Case c : {Case{0, true}, Case{10, true}, Case{10.5f, false}, Case{40, false}}) {
    // A tap in the case before leaves the rock selected, which would make a drag look like a tap.
    Selectable::UnselectAll();
    engine::Input::QueueTouch(1, engine::TouchPhase::Began, at);
    Frames(1);
    EXPECT_TRUE(controls->IsMouseHold()) << "a finger on the world holds the pointer";
    engine::Input::QueueTouch(1, engine::TouchPhase::Moved, at + glm::vec2(0, c.moved));
    Frames(1);
    const glm::vec2 pan = mobile->GetTouchMove();
    engine::Input::QueueTouch(1, engine::TouchPhase::Ended, at + glm::vec2(0, c.moved));
    Frames(1);
    EXPECT_EQ(rock->IsSelected(), c.tap) << c.moved << " px";
    EXPECT_EQ(mobile->is_dragging, !c.tap) << c.moved << " px";
    if (c.tap) {
      EXPECT_EQ(pan, glm::vec2(0.0f));
    } else {
      // move_speed x movement / screen height, y turned over.
      EXPECT_NEAR(pan.y, -20 * c.moved / kHeight, 1e-5);
    }
    Frames(1);
    EXPECT_FALSE(controls->IsMouseHold());
  }
}

TEST_F(ControlStateTest, SpreadingTwoFingersZoomsInAndAPinchIsNoTap) {
  Selectable* rock = Thing("Rock", {-8, 0, 0});
  Frames(1);
  const glm::vec2 at = ScreenOf({-8, 1, 0});
  Input::QueueTouch(1, engine::TouchPhase::Began, at);
  Input::QueueTouch(2, engine::TouchPhase::Began, at + glm::vec2(100, 0));
  Frames(1);
  // The gap grows from 100 to 172 pixels, so the zoom is 10 * 72 / 720 = 1.
  Input::QueueTouch(2, engine::TouchPhase::Moved, at + glm::vec2(172, 0));
  Frames(1);
  EXPECT_NEAR(mobile->GetTouchZoom(), 10 * 72.0f / kHeight, 1e-5);
  // The gap shrinks from 172 to 136, still wider than the first 100, so a negative zoom shows it
  // is measured from the last frame and not from the start of the pinch.
  Input::QueueTouch(2, engine::TouchPhase::Moved, at + glm::vec2(136, 0));
  Frames(1);
  EXPECT_LT(mobile->GetTouchZoom(), 0) << "closing them zooms out";
  Input::QueueTouch(2, engine::TouchPhase::Ended, at + glm::vec2(136, 0));
  Frames(2);
  // This finger never left the rock, so by distance alone it would be a tap; the pinch it took
  // part in rules that out.
  Input::QueueTouch(1, engine::TouchPhase::Ended, at);
  Frames(2);
  EXPECT_FALSE(rock->IsSelected()) << "the finger left over from a pinch does not tap";
}

}  // namespace
}  // namespace Quarrow::Testing
