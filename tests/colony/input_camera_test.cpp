// The colony camera: its start pose, panning by the controls within its rectangle, zooming by
// the field of view within its range, and standing still without input focus.
#include <gtest/gtest.h>

#include <string>

#include "colony/input/CameraViewArea.h"
#include "engine/core/Log.h"
#include "engine/input/KeyCode.h"
#include "input_test_support.h"

namespace Quarrow::Testing {
namespace {

using engine::Input;
using engine::KeyCode;

class CameraTest : public ControlsTest {
 protected:
  glm::vec3 Position() const { return camera->transform().position(); }
  float FieldOfView() const { return camera->cam->field_of_view; }
  // Frames of `dt` seconds.
  void Run(int frames, float dt) {
    // A dt of 0 still runs a whole frame, so queued input is taken in while movement per second
    // adds nothing.
    for (int i = 0; i < frames; ++i) world->Step(dt);
  }
};

TEST_F(CameraTest, StartsAtItsSidePoseAndLogsIt) {
  engine::LogCapture log;
  engine::GameObject* view = Make<engine::Camera, TheCamera>("Second camera");
  // Set before Start, because the camera takes this pose when it starts up.
  view->GetComponent<TheCamera>()->initialPosition = {1, 2, 3};
  Start(view);
  Frames(1);
  EXPECT_EQ(view->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_NEAR(glm::dot(view->transform().forward(), glm::vec3(0, 0, -1)), 1, 1e-5) << "looks along -z";
  std::vector<std::string> lines;
  for (const engine::LogLine& l : log.lines()) lines.push_back(l.text);
  // ForceInitialPosition logs first, then Awake, with Start last; the third line is counted but
  // its text is left open. rfind with position 0 tests for a prefix.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "ForceInitialPosition - Set position: (1.00, 2.00, 3.00), rotation: (0.00, -180.00, 0.00)");
  EXPECT_EQ(lines[1].rfind("Awake - Camera position: (1.00, 2.00, 3.00), rotation: (", 0), 0u) << lines[1];
  EXPECT_EQ(lines[3].rfind("Start - Camera position: (1.00, 2.00, 3.00), rotation: (", 0), 0u) << lines[3];
  EXPECT_NE(lines[3].find("180.00"), std::string::npos) << "the yaw within 0 ... 360: " << lines[3];
}

TEST_F(CameraTest, AMoveKeyHeldASecondMovesFiftyUnitsThenTheEdgeHolds) {
  ASSERT_EQ(Position(), glm::vec3(-8, 4, 12));
  Input::QueueKey(KeyCode::A, true);  // +x
  Run(1, 0.0f);                       // the key reads from this frame on
  // Ten frames of 0.1 s at 50 units a second move 50 units: -8 + 50 = 42. The next ten would end
  // at 92, past the limit of 50.
  Run(10, 0.1f);
  EXPECT_NEAR(Position().x, 42, 1e-3);
  Run(10, 0.1f);
  EXPECT_EQ(Position(), glm::vec3(50, 4, 12)) << "x held at maxX, z never changes";
  Input::QueueKey(KeyCode::A, false);
  Input::QueueKey(KeyCode::S, true);  // -y
  Run(1, 0.0f);
  Run(20, 0.1f);
  EXPECT_EQ(Position(), glm::vec3(50, -50, 12));
}

TEST_F(CameraTest, ZoomRunsFromSixtyDegreesOutToThirtyIn) {
  // The field of view falls linearly over the zoom range -8 to 0.7, which is 8.7 wide: 60 - 30 *
  // (zoom + 8) / 8.7.
  EXPECT_NEAR(FieldOfView(), 60 - 30 * 8 / 8.7f, 1e-4) << "zoom 0 to start, about 32.4";
  struct Case {
    float wheel;  // one frame's scroll
    float zoom, fov;
  };
  // The cases build on each other, as the zoom carries over from one to the next. A scroll unit is
  // worth 0.1: from -8, a scroll of 3 gives -7.7; 100 would then give 2.3 and is held at 0.7; -3.5
  // brings that to 0.35.
  for (const Case c : {Case{-100, -8, 60}, Case{3, -7.7f, 60 - 30 * 0.3f / 8.7f}, Case{100, 0.7f, 30},
                       Case{-3.5f, 0.35f, 60 - 30 * 8.35f / 8.7f}}) {
    Input::QueueScroll({0, c.wheel});
    Frames(1);
    EXPECT_NEAR(camera->current_zoom, c.zoom, 1e-4) << c.wheel;
    EXPECT_NEAR(FieldOfView(), c.fov, 1e-3) << c.wheel;
  }
}

TEST_F(CameraTest, DragAndKeysAddUp) {
  Input::QueueKey(KeyCode::D, true);
  Frames(1);
  const float keys_only = Position().x;
  // A finger dragged to the right while D is held: the view moves with both.
  Input::QueueTouch(1, engine::TouchPhase::Began, {600, 300});
  Frames(1);
  // Taken after the touch has begun, so the difference below holds exactly one frame of drag and
  // key.
  const float before = Position().x;
  Input::QueueTouch(1, engine::TouchPhase::Moved, {672, 300});
  Frames(1);
  const float step = -50 * kFrame;  // D alone
  // The two parts have opposite signs: D pulls towards -x, while the drag to the right adds the
  // finger's 72 pixels as a share of the screen height, times 20 and the 50 units a second.
  EXPECT_NEAR(Position().x - before, step + 20 * 72.0f / kHeight * 50 * kFrame, 1e-4);
  EXPECT_LT(keys_only, -8);
}

TEST_F(CameraTest, AMiddleOrARightDragPansTheGroundAlongAndARightClickStillClicks) {
  // The colony's own pose: high in front, tilted down onto the yard.
  camera->initialPosition = {0, 22, 40};
  camera->initialRotation = {32, -180, 0};
  camera->minX = camera->minY = -100;
  camera->maxX = camera->maxY = 100;
  Selectable* crate = Thing("Crate", {0, 0, 0});
  for (const int button : {2, 1}) {
    camera->ForceInitialPosition();
    Frames(1);
    Click(ScreenOf({0, 1, 0}));
    ASSERT_TRUE(crate->IsSelected()) << button;
    const glm::vec2 from(640, 330), to(720, 280);
    // Both ground points are read before the view moves. Their distance is the error a camera that
    // stood still would leave, so the check below demands that more than three quarters of it is
    // made up.
    const glm::vec3 grabbed = controls->GetWorldPosAt(from), under_to = controls->GetWorldPosAt(to);
    Input::QueueMouseMove(from);
    Input::QueueMouseButton(button, true);
    Frames(1);
    for (int step = 1; step <= 4; ++step) {
      Input::QueueMouseMove(glm::mix(from, to, step / 4.0f));
      Frames(1);
    }
    Input::QueueMouseButton(button, false);
    Frames(1);
    const float error = glm::distance(controls->GetWorldPosAt(to), grabbed);
    EXPECT_LT(error, 0.25f * glm::distance(under_to, grabbed)) << button << ": the ground follows the pointer";
    EXPECT_NE(Position(), glm::vec3(0, 22, 40)) << button;
    EXPECT_EQ(Position().z, 40) << "it pans in the x-y plane";
    EXPECT_TRUE(crate->IsSelected()) << button << ": a drag is no click";
  }
  // A right press let go where it went down is the right click it always was.
  const glm::vec3 view = Position();
  Click(ScreenOf({0, 1, 0}), 1);
  EXPECT_FALSE(crate->IsSelected());
  EXPECT_EQ(Position(), view);
}

TEST_F(CameraTest, AViewKeptOverTheGroundZoomsOutAndPansOnlyAsFarAsTheGroundReaches) {
  camera->initialPosition = {0, 22, 40};
  camera->initialRotation = {32, -180, 0};
  camera->minX = camera->minY = -100;
  camera->maxX = camera->maxY = 100;
  camera->view_min = {-60, -60};
  camera->view_max = {60, 60};
  camera->ForceInitialPosition();
  Frames(1);
  auto Outside = [&] {
    // Measures how far the view reaches past the ground rectangle; 0 means it is wholly inside. It
    // reads the camera's current pose and field of view on each call.
    return ViewOutside(Position(), camera->transform().rotation(), FieldOfView(), float(kWidth) / kHeight,
                       GroundRect{camera->view_min, camera->view_max});
  };
  ASSERT_EQ(Outside(), 0) << "the start is over the ground";
  Input::QueueScroll({0, -100});
  Frames(1);
  EXPECT_LT(camera->current_zoom, -0.5f) << "it zooms out";
  EXPECT_GT(camera->current_zoom, -8) << "but not to the widest, which would show the sky past the ground";
  EXPECT_LT(Outside(), 0.01f);
  const float widest = camera->current_zoom;
  Input::QueueScroll({0, -1});
  Frames(1);
  EXPECT_NEAR(camera->current_zoom, widest, 0.01f) << "no wider";

  // Holding up and a side key: it goes only as far as the ground stays in view.
  for (const KeyCode key : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D}) {
    Input::QueueKey(key, true);
    Run(1, 0.0f);
    // Three seconds at 50 units a second is 150 units, more than the ground's width of 120, so
    // without the limit the view would run off it.
    Run(30, 0.1f);
    EXPECT_LT(Outside(), 0.01f) << int(key);
    Input::QueueKey(key, false);
    Run(1, 0.0f);
  }
  EXPECT_NE(Position(), glm::vec3(0, 22, 40)) << "it still pans";
  // Zooming back in is always free.
  Input::QueueScroll({0, 100});
  Frames(1);
  EXPECT_FLOAT_EQ(camera->current_zoom, camera->zoom_in_max);
}

TEST_F(CameraTest, WithoutFocusItNeitherMovesZoomsNorClamps) {
  camera->initialPosition = {90, 70, 12};
  // Places the camera outside the rectangle without clamping, so a clamp during the unfocused
  // frames would show as movement.
  camera->ForceInitialPosition();
  Input::QueueFocus(false);
  Input::QueueKey(KeyCode::W, true);
  Input::QueueScroll({0, 5});
  Frames(3);
  EXPECT_EQ(Position(), glm::vec3(90, 70, 12));
  EXPECT_NEAR(camera->current_zoom, 0, 1e-6);
  // W is released before focus returns, so no key moves the camera and the step to (50, 50) is the
  // clamp alone.
  Input::QueueKey(KeyCode::W, false);
  Input::QueueFocus(true);
  Frames(1);
  EXPECT_EQ(Position(), glm::vec3(50, 50, 12)) << "pulled back onto the rectangle's corner";
}

}  // namespace
}  // namespace Quarrow::Testing
