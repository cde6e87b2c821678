// Renders small scenes offscreen through the real GL device (Mesa's software renderer when
// there is no display) and checks colours at known pixels, with a tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/app/Runner.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/window/Screen.h"
#include "engine/window/Window.h"

#include "gl_test_support.h"

using namespace engine;

namespace {

using gl_test::Near;
using gl_test::UseSoftwareGlWithoutDisplay;
using gl_test::Rgb;

class OffscreenRender : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64, kHeight = 48;
  void SetUp() override {
    std::string error;
    window = gl_test::OpenOffscreen(kWidth, kHeight, error);
    ASSERT_NE(window, nullptr) << error;
    world = std::make_unique<World>();
    world->SetHeadless(false);
    // Orthographic, 10 pixels a unit; the view's centre is the world's origin.
    auto* cam = world->CreateObject("camera")->AddComponent<Camera>();
    cam->transform().SetLocalPosition({0, 0, -10});
    cam->projection = CameraProjection::Orthographic;
    cam->orthographic_size = kHeight / 20.0f;
    cam->background = {0, 0, 1, 1};
    RenderSystem::Of(*world)->settings().ambient_color = {0.2f, 0.2f, 0.2f, 1};
  }
  void TearDown() override {
    world.reset();
    window.reset();
  }
  MeshRenderer* Shape(const char* mesh, glm::vec3 at, glm::vec3 scale, std::shared_ptr<Material> m) {
    auto* r = world->CreateObject(mesh)->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->transform().SetLocalPosition(at);
    r->transform().SetLocalScale(scale);
    r->SetSharedMaterial(std::move(m));
    return r;
  }
  static std::shared_ptr<Material> Mat(const char* shader, Color c, BlendMode mode = BlendMode::Opaque) {
    auto m = std::make_shared<Material>();
    m->shader = shader;
    m->color = c;
    m->SetBlendMode(mode);
    return m;
  }
  // Pixel (x, y) with y counted from the bottom, as screen points are.
  Rgb At(int x, int y) { return gl_test::PixelAt(pixels, kWidth, kHeight, x, y); }
  void Render() {
    world->Step(1.0f / 60);
    pixels = window->device().ReadPixels();
    ASSERT_EQ(pixels.size(), size_t(kWidth * kHeight * 4));
  }
  std::unique_ptr<Window> window;
  std::unique_ptr<World> world;
  std::vector<uint8_t> pixels;
};

}  // namespace

TEST_F(OffscreenRender, ColoursAtKnownPixels) {
  // Left: an unlit red square, half covered by a fading green pane in front of it.
  Shape("quad", {-2, 0, 0}, {1.6f, 1.6f, 1}, Mat("Unlit", {1, 0, 0, 1}));
  Shape("quad", {-1.6f, 0, -1}, {0.8f, 0.8f, 1}, Mat("Unlit", {0, 1, 0, 0.5f}, BlendMode::Fade));
  // Middle: a lit white box, the light shining straight at its front face, with an outline.
  auto* sun = world->CreateObject("sun")->AddComponent<Light>();
  sun->color = {0.5f, 0.5f, 0.5f, 1};
  sun->shadows = LightShadows::None;
  MeshRenderer* box = Shape("box", {0.5f, 0, 0}, {1, 1, 1}, Mat("Standard", Color::White()));
  auto* outline = box->gameObject().AddComponent<Outline>();
  outline->width = 3;
  outline->color = {1, 1, 0, 1};
  // Right: two sprites; the farther one has the higher sorting order and so is on top.
  auto sprite = [&](float z, int order, Color c) {
    auto* s = world->CreateObject("sprite")->AddComponent<SpriteRenderer>();
    s->transform().SetLocalPosition({2.2f, 0.6f, z});
    s->transform().SetLocalScale({1.0f, 1.0f, 1});
    s->color = c;
    s->sorting_order = order;
  };
  sprite(-2, 0, {1, 1, 1, 1});
  sprite(3, 5, {1, 0, 1, 1});
  // An overlay quad in the top-right corner, cut by its clip rectangle to the right half.
  QuadBatch::Of(*world).Draw({kWhiteTexture, {54, 38, 10, 10}, {0, 0}, {1, 1}, {1, 0.5f, 0, 1}, PixelRect{59, 0, 10, 48}});
  Render();

  EXPECT_TRUE(Near(At(2, 2), {0, 0, 255})) << "background";
  EXPECT_TRUE(Near(At(7, 24), {255, 0, 0})) << "red square outside the pane";
  EXPECT_TRUE(Near(At(14, 24), {128, 128, 0}, 8)) << "half green over red";
  EXPECT_TRUE(Near(At(37, 24), {179, 179, 179}, 4)) << "white lit by ambient 0.2 and light 0.5";
  EXPECT_TRUE(Near(At(43, 24), {255, 255, 0})) << "the outline just outside the box";
  EXPECT_TRUE(Near(At(47, 24), {0, 0, 255})) << "beyond the outline";
  EXPECT_TRUE(Near(At(54, 30), {255, 0, 255})) << "the sprite with the higher order on top";
  EXPECT_TRUE(Near(At(61, 43), {255, 128, 0}, 3)) << "overlay inside its clip";
  EXPECT_TRUE(Near(At(56, 43), {0, 0, 255})) << "overlay outside its clip";

  const FrameStats& stats = RenderSystem::Of(*world)->lastFrameStats();
  EXPECT_EQ(stats.quad_draw_calls, 1);
  EXPECT_EQ(stats.outline_draw_calls, 2);
}

TEST_F(OffscreenRender, TexturesShowTheirTopRowAtTheTop) {
  // A 2x2 texture: top row red and green, bottom row blue and white.
  const uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  TextureHandle t = Textures::Create(2, 2, px, {TextureFilter::Nearest});
  QuadBatch::Of(*world).Draw({t, {0, 0, 20, 20}});
  Render();
  EXPECT_TRUE(Near(At(4, 15), {255, 0, 0}));
  EXPECT_TRUE(Near(At(15, 15), {0, 255, 0}));
  EXPECT_TRUE(Near(At(4, 4), {0, 0, 255}));
  EXPECT_TRUE(Near(At(15, 4), {255, 255, 255}));
  // Changed pixels reach the device on the next frame.
  const uint8_t black[] = {0, 0, 0, 255};
  ASSERT_TRUE(Textures::Update(t, 0, 0, 1, 1, black));
  QuadBatch::Of(*world).Draw({t, {0, 0, 20, 20}});
  Render();
  EXPECT_TRUE(Near(At(4, 15), {0, 0, 0}));
  Textures::Destroy(t);
}

TEST_F(OffscreenRender, ShadowsDarkenWhatIsBehindACaster) {
  // A wide panel behind a box; the light comes over the viewer's left shoulder, turned 20
  // degrees, so the box's shadow lands 5 x tan(20) = 1.8 units to its right on the panel.
  auto* sun = world->CreateObject("sun")->AddComponent<Light>();
  sun->color = {0.8f, 0.8f, 0.8f, 1};
  sun->shadow_strength = 1;
  sun->transform().SetLocalEulerAngles({0, 20, 0});
  Shape("quad", {0, 0, 5}, {8, 6, 1}, Mat("Standard", Color::White()));
  Shape("box", {0, 0, 0}, {1, 1, 1}, Mat("Standard", Color::White()));
  Render();
  const int lit = int(std::lround((0.2 + 0.8 * std::cos(glm::radians(20.0))) * 255));
  EXPECT_TRUE(Near(At(60, 24), {lit, lit, lit})) << "lit panel";
  EXPECT_TRUE(Near(At(50, 24), {51, 51, 51})) << "in the shadow: ambient light only";
  EXPECT_TRUE(Near(At(10, 24), {lit, lit, lit})) << "no shadow on the other side";
  EXPECT_EQ(RenderSystem::Of(*world)->lastFrameStats().shadow_draw_calls, 2);

  sun->shadow_strength = 0.5f;
  Render();
  EXPECT_TRUE(Near(At(50, 24), {lit / 2 + 26, lit / 2 + 26, lit / 2 + 26}, 8)) << "half strength: half way";
}

// The whole command, as a player or a build machine runs it.
TEST(ScreenshotCommand, WritesAPngOfTheSandbox) {
  UseSoftwareGlWithoutDisplay();
  const std::string dir = std::getenv("QUARROW_DATA_DIR") ? std::getenv("QUARROW_DATA_DIR") : "/tmp";
  const std::string path = dir + "/sandbox-shot.png";
  std::filesystem::remove(path);
  const char* argv[] = {"quarrow", "--screenshot", path.c_str(), "--scene", "Sandbox", "--frames", "5", "--size", "160x90"};
  ASSERT_EQ(RunMain(9, const_cast<char**>(argv)), 0);
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(ReadImage(path, w, h, rgba));
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 90);
  auto px = [&](int x, int y_from_top) {
    size_t i = (size_t(y_from_top) * size_t(w) + size_t(x)) * 4;
    return Rgb{rgba[i], rgba[i + 1], rgba[i + 2]};
  };
  Rgb sky = px(80, 2), ground = px(80, 85);
  EXPECT_GT(sky.b, sky.r) << "the sky along the top";
  EXPECT_GT(ground.g, ground.r) << "the grass along the bottom";
  EXPECT_GT(ground.g, ground.b);
}

TEST(ScreenshotCommand, AnUnknownSceneFailsWithoutAnImage) {
  UseSoftwareGlWithoutDisplay();
  const std::string path = std::string(std::getenv("QUARROW_DATA_DIR") ? std::getenv("QUARROW_DATA_DIR") : "/tmp") + "/none.png";
  std::filesystem::remove(path);
  const char* argv[] = {"quarrow", "--screenshot", path.c_str(), "--scene", "NoSuchScene", "--frames", "1"};
  EXPECT_EQ(RunMain(7, const_cast<char**>(argv)), 2);
  EXPECT_FALSE(std::filesystem::exists(path));
}
