// The colony scene "NewBunker" as the player first sees it, through its own camera and the real GL
// device, offscreen: the lit green ground around the picture, the bare yard in the middle, tree
// crowns and the survivors where the camera puts them, each standing out from what is behind it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "colony/core/TheData.h"
#include "colony/input/TheCamera.h"
#include "colony/state/SaveData.h"
#include "colony/ui/TheUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/window/Screen.h"
#include "engine/window/Window.h"

#include "gl_test_support.h"

namespace {

using gl_test::Near;
using gl_test::Rgb;

constexpr int kWidth = 640, kHeight = 360;

struct Spot {
  std::string name;
  glm::vec2 screen{-1};
};

bool OnScreen(const glm::vec2& p) { return p.x >= 2 && p.y >= 2 && p.x < kWidth - 2 && p.y < kHeight - 2; }

TEST(NewBunkerScreenshot, TheGroundYardTreesAndSurvivorsAreDrawnWhereTheCameraPutsThem) {
  const int w0 = engine::Screen::width(), h0 = engine::Screen::height();
  engine::Input::Reset();
  std::string error;
  auto window = gl_test::OpenOffscreen(kWidth, kHeight, error);
  ASSERT_NE(window, nullptr) << error;
  std::vector<uint8_t> pixels;
  std::vector<Spot> trees, survivors;
  glm::vec2 yard(-1);
  {
    engine::World world;
    world.SetHeadless(false);
    ASSERT_TRUE(world.LoadSceneNow("NewBunker"));
    // The colony screen's bars would cover part of the picture; this test looks at the world.
    if (Quarrow::TheUI* ui = Quarrow::TheUI::Get()) ui->gameObject().SetActive(false);
    world.RunFrames(3, 1.0f / 60);
    pixels = window->device().ReadPixels();
    ASSERT_EQ(pixels.size(), size_t(kWidth * kHeight * 4));

    Quarrow::TheCamera* view = Quarrow::TheCamera::Get();
    ASSERT_NE(view, nullptr) << "the scene's camera is the colony camera";
    ASSERT_NE(view->cam.get(), nullptr);
    auto screen = [&](const glm::vec3& p) {
      const glm::vec3 s = view->cam->WorldToScreenPoint(p);
      return s.z > 0 ? glm::vec2(s.x, s.y) : glm::vec2(-1);
    };
    // In front of the headquarters, towards the camera.
    yard = screen({0, 0, 9});
    for (engine::GameObject* root : {world.Find("Trees"), world.Find("Survivors")}) {
      ASSERT_NE(root, nullptr);
      for (engine::GameObject* child : root->children()) {
        const bool tree = root->name() == "Trees";
        // A crown's middle, a body's middle.
        engine::GameObject* part = child->FindChild(tree ? "Crown" : "Body");
        ASSERT_NE(part, nullptr) << child->name();
        const glm::vec3 at = part->transform().position();
        (tree ? trees : survivors).push_back({child->name(), screen(at)});
      }
    }
  }
  Quarrow::TheData::ClearRegistries();
  Quarrow::SaveData::Unload();
  engine::Input::Reset();
  if (const char* out = std::getenv("QUARROW_NEWBUNKER_SCREENSHOT")) {
    std::string e;
    engine::WritePng(out, kWidth, kHeight, pixels, e);
  }
  window.reset();
  engine::Screen::SetSize(w0, h0);

  auto at = [&](const glm::vec2& p) { return gl_test::PixelAt(pixels, kWidth, kHeight, int(p.x), int(p.y)); };
  // The ground: green at the picture's left and right edges, halfway up.
  for (int x : {6, kWidth - 6}) {
    const Rgb g = at({x, kHeight / 2});
    EXPECT_GT(g.g, g.r + 15) << "green ground at x " << x;
    EXPECT_GT(g.g, g.b + 15) << x;
  }
  const Rgb ground = at({6, kHeight / 2});
  ASSERT_TRUE(OnScreen(yard)) << "the yard in front of the headquarters is in view";
  const Rgb dirt = at(yard);
  EXPECT_GT(dirt.r, dirt.g) << "the yard is bare earth";
  EXPECT_GT(dirt.g, dirt.b + 15);
  EXPECT_FALSE(Near(dirt, ground, 20));

  // Every survivor is in view at the start, and drawn over the yard.
  ASSERT_EQ(survivors.size(), 3u);
  for (const Spot& s : survivors) {
    ASSERT_TRUE(OnScreen(s.screen)) << s.name << " is in view";
    EXPECT_FALSE(Near(at(s.screen), dirt, 20)) << s.name << " is drawn where the camera puts it";
    EXPECT_FALSE(Near(at(s.screen), ground, 20)) << s.name;
  }
  // Trees around the yard: each crown in view reads as foliage, green and unlike the ground
  // (mostly darker: the camera sees the side turned from the sun).
  int crowns_in_view = 0;
  for (const Spot& t : trees) {
    if (!OnScreen(t.screen)) continue;
    ++crowns_in_view;
    const Rgb c = at(t.screen);
    const bool foliage = c.g > c.r + 20 && c.g > c.b + 20 && !Near(c, ground, 20);
    if (!foliage) ADD_FAILURE() << t.name << " at " << t.screen.x << ", " << t.screen.y << ": " << c.r << " " << c.g << " " << c.b;
  }
  EXPECT_GE(crowns_in_view, 4) << "the woods around the yard are in view";
}

}  // namespace
