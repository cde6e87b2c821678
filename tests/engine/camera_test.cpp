/*
 * Checks that a camera's conversions between world points, screen pixels and rays agree with each
 * other. The parameterised test projects points to the screen and brings them back both as a ray
 * and as a point, for several projections, poses and viewports. The later tests pin down exact
 * pixels and the choice of the main camera. Screen size is static state, so tests that use pixels
 * set it first.
 */
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/window/Screen.h"

using namespace engine;

namespace {

struct CameraCase {
  const char* name;
  CameraProjection projection;
  glm::vec3 position;
  glm::vec3 euler;
  glm::vec4 viewport;
  int screen_w, screen_h;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

class CameraTest : public ::testing::TestWithParam<CameraCase> {};

// Removes the part of d that runs along the ray and measures what is left. This needs a unit
// direction, and it treats the ray as an endless line, so a point behind the origin can also score
// zero; the test checks the sign separately.
float DistanceToRay(const Ray& r, const glm::vec3& p) {
  glm::vec3 d = p - r.origin;
  return glm::length(d - r.direction * glm::dot(d, r.direction));
}

}  // namespace

TEST_P(CameraTest, ScreenPointsAndRaysRoundTrip) {
  const CameraCase& c = GetParam();
  Screen::SetSize(c.screen_w, c.screen_h);
  World world;
  GameObject* o = world.CreateObject("cam");
  o->transform().SetLocalPosition(c.position);
  o->transform().SetLocalEulerAngles(c.euler);
  Camera* cam = o->AddComponent<Camera>();
  cam->projection = c.projection;
  cam->viewport = c.viewport;
  const glm::vec3 fwd = o->transform().forward(), right = o->transform().right(), up = o->transform().up();
  // Points spread over the view at several depths.
  for (float depth : {2.0f, 7.5f, 40.0f})
    for (float sx : {-0.6f, 0.0f, 0.45f})
      for (float sy : {-0.4f, 0.3f}) {
        // The sideways offsets grow with depth, so a perspective camera sees them at constant
        // angles: with sx 0.45 at depth 40 the point lies 9 units to the right.
        const glm::vec3 world_point = c.position + fwd * depth + right * (sx * depth * 0.5f) + up * (sy * depth * 0.4f);
        const glm::vec3 screen = cam->WorldToScreenPoint(world_point);
        // The z of a screen point is the distance along the camera's forward axis in world units,
        // and ScreenToWorldPoint needs it to find the way back.
        EXPECT_NEAR(screen.z, depth, 1e-3f * depth) << c.name;
        const Ray ray = cam->ScreenPointToRay(screen);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        EXPECT_LT(DistanceToRay(ray, world_point), 2e-3f * depth) << c.name << " depth " << depth;
        EXPECT_GT(glm::dot(world_point - ray.origin, ray.direction), 0.0f) << c.name;
        const glm::vec3 back = cam->ScreenToWorldPoint(screen);
        EXPECT_LT(glm::length(back - world_point), 2e-3f * depth) << c.name;
      }
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraTest,
    ::testing::Values(CameraCase{"perspective", CameraProjection::Perspective, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, 1280, 720},
                      CameraCase{"tilted", CameraProjection::Perspective, {-8, 4, 12}, {20, 180, 0}, {0, 0, 1, 1}, 800, 600},
                      CameraCase{"split screen", CameraProjection::Perspective, {3, 2, -5}, {10, 35, 5}, {0.5f, 0, 0.5f, 1}, 1000, 500},
                      CameraCase{"orthographic", CameraProjection::Orthographic, {0, 10, 0}, {90, 0, 0}, {0, 0, 1, 1}, 640, 480}),
    [](const auto& info) {
      // GoogleTest allows letters, digits and underscores in these names, so "split screen"
      // becomes "split_screen".
      std::string n = info.param.name;
      for (char& ch : n) if (ch == ' ') ch = '_';
      return n;
    });

// Known pixels: the origin is the bottom-left corner and y grows upwards.
TEST(Camera, ScreenOriginIsBottomLeft) {
  Screen::SetSize(200, 100);
  World world;
  Camera* cam = world.CreateObject("cam")->AddComponent<Camera>();
  cam->field_of_view = 90;  // at depth 10 the view is 20 units high and 40 wide
  auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-3f; };
  EXPECT_TRUE(near(cam->WorldToScreenPoint({0, 0, 10}), {100, 50, 10}));
  // Half the height is 10 * tan(45°) = 10 and the 2:1 screen makes half the width 20, so this
  // point sits exactly in the top-right corner.
  EXPECT_TRUE(near(cam->WorldToScreenPoint({20, 10, 10}), {200, 100, 10}));
  EXPECT_TRUE(near(cam->WorldToScreenPoint({-20, -10, 10}), {0, 0, 10}));
  // A ray through the top-right corner rises to the right.
  Ray r = cam->ScreenPointToRay({200, 100, 0});
  EXPECT_GT(r.direction.x, 0);
  EXPECT_GT(r.direction.y, 0);

  cam->projection = CameraProjection::Orthographic;
  cam->orthographic_size = 5;  // 10 high, 20 wide at any depth
  EXPECT_TRUE(near(cam->WorldToScreenPoint({10, -5, 3}), {200, 0, 3}));
  // Pixel x 50 of 200 is halfway from the centre to the left edge, giving -5; pixel y 75 of 100 is
  // halfway to the top, giving 2.5.
  Ray o = cam->ScreenPointToRay({50, 75, 0});
  EXPECT_TRUE(near(o.direction, {0, 0, 1}));
  EXPECT_NEAR(o.origin.x, -5, 1e-4f);
  EXPECT_NEAR(o.origin.y, 2.5f, 1e-4f);
}

TEST(Camera, MainIsTheTaggedOneAndCamerasGoByDepth) {
  World world;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = world.CreateObject("a")->AddComponent<Camera>();
  a->depth = 5;
  Camera* b = world.CreateObject("b")->AddComponent<Camera>();
  b->depth = -1;
  EXPECT_EQ(Camera::main(), b) << "without a tag, the first to draw";
  a->gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), a);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, a}));
  // A disabled camera drops out of the list and loses the main role even though it still carries
  // the tag.
  a->SetEnabled(false);
  EXPECT_EQ(Camera::main(), b);
  EXPECT_EQ(Camera::allCameras().size(), 1u);
}
