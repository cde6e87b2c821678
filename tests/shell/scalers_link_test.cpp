// The screen-fitting helpers and the link button.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/System.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/window/Screen.h"
#include "shell/BackgroundScaler.h"
#include "shell/LevelScaler.h"
#include "shell/OpenExternalLink.h"
#include "shell_test_support.h"

namespace {

using shell_test::kStep;

// Checks that the background and level scalers fit sprites to an orthographic camera's view, and
// that the link component opens only the addresses it should. The scaler tests build a world in
// code, step it once so the components run, then compare bounds and scales. Screen size is shared
// by the whole process, so a test that changes it first creates this guard, which remembers the
// old size and restores it on every exit from the scope.
struct KeepScreen {
  int w = engine::Screen::width(), h = engine::Screen::height();
  ~KeepScreen() { engine::Screen::SetSize(w, h); }
};

// An orthographic size of 5 is half the view's height, so the view is 10 units tall and 10 times
// the aspect ratio wide. The expected sizes in the tests below rest on this.
engine::Camera* AddCamera(engine::World& world, glm::vec3 at) {
  engine::GameObject* o = world.CreateObject("Main Camera");
  o->SetTag("MainCamera");
  o->transform().SetLocalPosition(at);
  auto* camera = o->AddComponent<engine::Camera>();
  camera->projection = engine::CameraProjection::Orthographic;
  camera->orthographic_size = 5;
  return camera;
}

TEST(Scalers, TheBackgroundCoversTheCamerasViewExactly) {
  KeepScreen keep;
  engine::Screen::SetSize(1280, 720);
  // The second, uneven scale shows that the result does not build on the scale the object started
  // with.
  for (glm::vec3 start_scale : {glm::vec3(1), glm::vec3(3, 0.5f, 2)}) {
    engine::World world;
    AddCamera(world, {2, -1, -10});
    engine::GameObject* bg = world.CreateObject("Background");
    bg->transform().SetLocalPosition({7, 7, 7});
    bg->transform().SetLocalScale(start_scale);
    bg->AddComponent<engine::SpriteRenderer>();  // a white square of one unit
    bg->AddComponent<BackgroundScaler>();
    world.Step(kStep);
    EXPECT_EQ(bg->transform().position(), glm::vec3(2, -1, 0));
    const engine::Bounds b = bg->GetComponent<engine::SpriteRenderer>()->bounds();
    // 1280 by 720 gives a view about 17.78 units wide and 10 tall.
    EXPECT_NEAR(b.max.x - b.min.x, 10.0f * 1280 / 720, 1e-3f);
    EXPECT_NEAR(b.max.y - b.min.y, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(bg->transform().localScale().z, 1);
  }
}

// Each object lacks something different: the first has no sprite, the second has a sprite but the
// world has no camera. Both keep scale 1, and each case has its own error text.
TEST(Scalers, WithoutASpriteOrACameraNothingMoves) {
  engine::World world;
  engine::LogCapture log;
  engine::GameObject* bare = world.CreateObject("Bare");
  bare->AddComponent<BackgroundScaler>();
  engine::GameObject* lonely = world.CreateObject("Lonely");
  lonely->AddComponent<engine::SpriteRenderer>();
  lonely->AddComponent<BackgroundScaler>();
  world.Step(kStep);
  EXPECT_EQ(bare->transform().localScale(), glm::vec3(1));
  EXPECT_EQ(lonely->transform().localScale(), glm::vec3(1));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SpriteRenderer"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "camera"));
}

TEST(Scalers, TheLevelIsStretchedAcrossTheScreenWidthOnly) {
  KeepScreen keep;
  engine::Screen::SetSize(1000, 500);
  engine::World world;
  AddCamera(world, {0, 0, -10});
  engine::GameObject* level = world.CreateObject("Level");
  level->transform().SetLocalScale({2, 3, 4});
  auto* sprite = level->AddComponent<engine::SpriteRenderer>();
  sprite->sprite_rect = {0, 0, 400, 100};  // 4 x 1 units
  engine::GameObject* o = world.CreateObject("Scaler");
  // The object is switched off while the component is added, so that its level is already set when
  // it first becomes active.
  o->SetActive(false);
  o->AddComponent<LevelScaler>()->level.Reset(level);
  o->SetActive(true);
  world.Step(kStep);
  const engine::Bounds b = sprite->bounds();
  // The aspect ratio is 1000 / 500 = 2, so the view is 2 * 2 * 5 = 20 units wide; the 4-unit
  // sprite needs an x scale of 5, whatever its starting scale of 2.
  EXPECT_NEAR(b.max.x - b.min.x, 2.0f * 2 * 5, 1e-4f);
  EXPECT_FLOAT_EQ(level->transform().localScale().y, 3);
  EXPECT_FLOAT_EQ(level->transform().localScale().z, 4);
}

TEST(ExternalLink, OnlyWebLinksAreOpenedAndNeverThroughAShell) {
  // Addresses are only recorded, so running the test does not launch a browser.
  engine::SetOpenURLRecordOnly(true);
  engine::World world;
  auto* link = world.CreateObject("Link")->AddComponent<OpenExternalLink>();
  // The record is shared by the process and may already hold entries, so the counts are taken
  // relative to this size.
  const size_t before = engine::OpenedURLs().size();
  struct Case {
    const char* url;
    bool opened;
  };
  // A web scheme alone is not enough: two of the refused entries start with https but contain
  // spaces, shell characters or a line break.
  const Case cases[] = {
      {"https://example.org/quarrow", true}, {"http://example.org/?a=1&b=2", true},
      {"file:///etc/passwd", false},         {"javascript:alert(1)", false},
      {"https://x.org/a; rm -rf ~", false},  {"https://x.org/$(id)\n", false},
      {"", false},                           {"--help", false},
  };
  size_t expected = before;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    link->url = c.url;
    link->OpenURL();
    expected += c.opened;
    // This stops the test on a mismatch, so the last entry is read only when the record has grown
    // as expected.
    ASSERT_EQ(engine::OpenedURLs().size(), expected);
    if (c.opened) {
      EXPECT_EQ(engine::OpenedURLs().back(), c.url);
    }
  }
}

}  // namespace
