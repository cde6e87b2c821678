// The "TestCanvas" scene through the real GL device, offscreen: a panel with a button and
// Cyrillic text lands on the pixels the canvas layout says, at two window sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/World.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/ui/UISystem.h"
#include "engine/window/Screen.h"
#include "engine/window/Window.h"

#include "gl_test_support.h"

using namespace engine;

namespace {

using gl_test::Near;
using gl_test::Rgb;

// The scene rendered at a window size; pixels kept for reading.
struct Shot {
  int w, h;
  std::vector<uint8_t> pixels;

  Shot(int width, int height) : w(width), h(height) {
    std::string error;
    auto window = gl_test::OpenOffscreen(w, h, error);
    if (!window) {
      ADD_FAILURE() << error;
      return;
    }
    {
      World world;
      world.SetHeadless(false);
      if (!world.LoadSceneNow("TestCanvas")) {
        ADD_FAILURE() << "no TestCanvas scene";
        return;
      }
      world.RunFrames(3, 1.0f / 60);
      pixels = window->device().ReadPixels();
    }
    if (const char* out = std::getenv("QUARROW_UI_SCREENSHOT")) {
      std::string e;
      WritePng(out + std::to_string(w) + ".png", w, h, pixels, e);
    }
  }
  // y from the bottom, as screen points are.
  Rgb At(int x, int y) const { return gl_test::PixelAt(pixels, w, h, x, y); }
  template <class P>
  int Count(int x0, int y0, int x1, int y1, P pred) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(At(x, y));
    return n;
  }
};

const Rgb kBackground{0x10, 0x14, 0x18}, kPanel{0x2E, 0x4A, 0x62}, kButton{0x3F, 0xA3, 0x4D}, kGold{0xE0, 0xB0, 0x30};

bool White(Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; }
bool Yellow(Rgb c) { return c.r > 230 && c.g > 180 && c.b < 100; }

}  // namespace

TEST(UICanvasScreenshot, PanelButtonAndCyrillicTextAtKnownPixels) {
  const int w0 = Screen::width(), h0 = Screen::height();
  // At the reference size canvas units are pixels; at 640×360 everything halves.
  for (float s : {1.0f, 0.5f}) {
    SCOPED_TRACE(s);
    const Shot shot(int(1280 * s), int(720 * s));
    ASSERT_EQ(shot.pixels.size(), size_t(shot.w * shot.h * 4));
    const auto at = [&](int x, int y) { return shot.At(int(x * s), int(y * s)); };
    const auto count = [&](int x0, int y0, int x1, int y1, auto pred) {
      return shot.Count(int(x0 * s), int(y0 * s), int(x1 * s), int(y1 * s), pred);
    };
    EXPECT_TRUE(Near(at(100, 100), kBackground));
    EXPECT_TRUE(Near(at(300, 300), kPanel));
    EXPECT_TRUE(Near(at(360, 280), kButton));
    // "Нажми меня" in white across the middle of the button, nothing white just above it.
    EXPECT_GT(count(360, 280, 680, 360, White), int(300 * s * s));
    EXPECT_EQ(count(360, 372, 680, 375, White), 0);
    // The title, white with a yellow word.
    EXPECT_GT(count(240, 480, 1040, 570, White), int(300 * s * s));
    EXPECT_GT(count(240, 480, 1040, 570, Yellow), int(50 * s * s));
    // The radial fill: 60 % clockwise from the top.
    EXPECT_TRUE(Near(at(900, 350), kGold));
    EXPECT_TRUE(Near(at(840, 260), kGold));
    EXPECT_TRUE(Near(at(810, 290), kPanel));
    EXPECT_TRUE(Near(at(840, 350), kPanel));
  }
  Screen::SetSize(w0, h0);
}
