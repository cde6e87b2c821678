// The colony screen of "TestColonyUI" through the real GL device, offscreen, on a desktop window
// (1280 x 720) and a phone's landscape (2400 x 1080): the clock bar in the top right corner with
// its texts, the main bar along the bottom, and the pause menu over a dimmed world.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "colony/core/TheData.h"
#include "colony/state/SaveData.h"
#include "colony/ui/PauseMenu.h"
#include "colony/ui/TheUI.h"
#include "engine/core/World.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/window/Screen.h"
#include "engine/window/Window.h"

#include "gl_test_support.h"

namespace {

using gl_test::Rgb;

struct ColonyShot {
  int w, h;
  float scale = 1;  // screen pixels per canvas unit
  std::vector<uint8_t> plain, paused;

  ColonyShot(int width, int height) : w(width), h(height) {
    std::string error;
    auto window = gl_test::OpenOffscreen(w, h, error);
    if (!window) {
      ADD_FAILURE() << error;
      return;
    }
    {
      engine::World world;
      world.SetHeadless(false);
      if (!world.LoadSceneNow("TestColonyUI")) {
        ADD_FAILURE() << "no TestColonyUI scene";
        return;
      }
      world.RunFrames(3, 1.0f / 60);
      Quarrow::TheUI* ui = Quarrow::TheUI::Get();
      if (!ui || !Quarrow::PauseMenu::instance) {
        ADD_FAILURE() << "no colony screen";
        return;
      }
      scale = ui->canvas->scaleFactor();
      plain = window->device().ReadPixels();
      Quarrow::PauseMenu::instance->Show(true);
      world.RunFrames(2, 1.0f / 60);
      paused = window->device().ReadPixels();
    }
    Quarrow::TheData::ClearRegistries();
    Quarrow::SaveData::Unload();
    if (const char* out = std::getenv("QUARROW_COLONY_SCREENSHOT")) {
      std::string e;
      engine::WritePng(out + std::to_string(w) + ".png", w, h, plain, e);
      engine::WritePng(out + std::to_string(w) + "_paused.png", w, h, paused, e);
    }
  }
  // A point given in canvas units from a corner: x from the left (negative: from the right), y
  // from the bottom (negative: from the top).
  Rgb At(const std::vector<uint8_t>& px, float x, float y) const {
    const int sx = int((x < 0 ? w + x * scale : x * scale));
    const int sy = int((y < 0 ? h + y * scale : y * scale));
    return gl_test::PixelAt(px, w, h, sx, sy);
  }
  // Pixels in a box of canvas units around the canvas centre that match.
  template <class P>
  int CountFromCentre(const std::vector<uint8_t>& px, float x0, float y0, float x1, float y1, P pred) const {
    int n = 0;
    for (int y = int(h / 2 + y0 * scale); y < int(h / 2 + y1 * scale); ++y)
      for (int x = int(w / 2 + x0 * scale); x < int(w / 2 + x1 * scale); ++x) n += pred(gl_test::PixelAt(px, w, h, x, y));
    return n;
  }
  // From the top right corner.
  template <class P>
  int CountFromTopRight(const std::vector<uint8_t>& px, float x0, float y0, float x1, float y1, P pred) const {
    int n = 0;
    for (int y = int(h - y1 * scale); y < int(h - y0 * scale); ++y)
      for (int x = int(w - x1 * scale); x < int(w - x0 * scale); ++x) n += pred(gl_test::PixelAt(px, w, h, x, y));
    return n;
  }
};

bool Light(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool Gold(Rgb c) { return c.r > 180 && c.g > 140 && c.b < 110; }
bool Dark(Rgb c) { return c.r < 60 && c.g < 70 && c.b < 80; }
int Brightness(Rgb c) { return c.r + c.g + c.b; }

}  // namespace

TEST(ColonyScreenScreenshot, ClockBarMainBarAndPauseMenuAtKnownRegions) {
  const int w0 = engine::Screen::width(), h0 = engine::Screen::height();
  for (const auto& [w, h] : {std::pair(1280, 720), std::pair(2400, 1080)}) {
    SCOPED_TRACE(w);
    const ColonyShot shot(w, h);
    ASSERT_EQ(shot.plain.size(), size_t(w * h * 4));
    ASSERT_EQ(shot.paused.size(), size_t(w * h * 4));
    // The sky above the world in the top left corner; the clock bar's dark panel in the top
    // right (360 x 112 units, 12 from the corner), clear of its texts.
    const Rgb sky = shot.At(shot.plain, 20, -20);
    EXPECT_GT(sky.b, 150);
    EXPECT_TRUE(Dark(shot.At(shot.plain, -20, -120))) << "clock bar, bottom right corner";
    EXPECT_TRUE(Dark(shot.At(shot.plain, -365, -20))) << "clock bar, top left corner";
    EXPECT_GT(shot.At(shot.plain, -380, -20).b, 150) << "sky just left of the bar";
    // "DAY 1" and the time in light letters on the top row, "X1" in gold at its right end.
    EXPECT_GT(shot.CountFromTopRight(shot.plain, 220, 20, 360, 56, Light), int(40 * shot.scale * shot.scale));
    EXPECT_GT(shot.CountFromTopRight(shot.plain, 100, 20, 220, 56, Light), int(40 * shot.scale * shot.scale));
    EXPECT_GT(shot.CountFromTopRight(shot.plain, 28, 20, 100, 56, Gold), int(20 * shot.scale * shot.scale));
    // The main bar along the bottom centre (684 x 80 units, 10 up; buttons from 330 left of the centre), its first button's colour.
    EXPECT_TRUE(Dark(gl_test::PixelAt(shot.plain, w, h, int(w / 2 - 337 * shot.scale), int(50 * shot.scale))));
    EXPECT_TRUE(gl_test::Near(gl_test::PixelAt(shot.plain, w, h, int(w / 2 - 248 * shot.scale), int(75 * shot.scale)),
                              {0x2C, 0x42, 0x57}, 10));
    EXPECT_GT(shot.CountFromCentre(shot.plain, -310, -h / shot.scale / 2 + 35, -186, -h / shot.scale / 2 + 65, Light),
              int(30 * shot.scale * shot.scale))
        << "the first button's label";

    // Paused: the world behind is dimmed, the menu window sits in the middle with its title and
    // four buttons.
    EXPECT_LT(Brightness(shot.At(shot.paused, 20, -20)), Brightness(sky) / 2);
    EXPECT_TRUE(gl_test::Near(
        gl_test::PixelAt(shot.paused, w, h, int(w / 2 - 195 * shot.scale), int(h / 2)), {0x22, 0x30, 0x3F}, 10));
    EXPECT_GT(shot.CountFromCentre(shot.paused, -150, 150, 150, 200, Light), int(200 * shot.scale * shot.scale))
        << "the title";
    EXPECT_TRUE(gl_test::Near(
        gl_test::PixelAt(shot.paused, w, h, int(w / 2 - 150 * shot.scale), int(h / 2 + 90 * shot.scale)),
        {0x3F, 0x7A, 0x4D}, 12))
        << "the resume button";
  }
  engine::Screen::SetSize(w0, h0);
}
