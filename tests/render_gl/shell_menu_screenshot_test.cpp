// The packaged main menu through the real GL device, offscreen, in Russian: the background, the
// title, and the two buttons whose labels are as wide as the Russian texts laid out, not the
// English ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/ui/Text.h"
#include "engine/window/Screen.h"
#include "engine/window/Window.h"
#include "shell/LocalizationManager.h"

#include "gl_test_support.h"

namespace {

using gl_test::Near;
using gl_test::Rgb;

constexpr int kWidth = 1280, kHeight = 720;

struct MenuShot {
  std::vector<uint8_t> pixels;
  float new_game_width = 0, load_game_width = 0;  // the labels' laid-out widths, pixels
  std::string new_game, load_game;

  explicit MenuShot(const char* language) {
    std::string error;
    auto window = gl_test::OpenOffscreen(kWidth, kHeight, error);
    if (!window) {
      ADD_FAILURE() << error;
      return;
    }
    {
      engine::World world;
      world.SetHeadless(false);
      if (!world.LoadSceneNow("Menu")) {
        ADD_FAILURE() << "no Menu scene";
        return;
      }
      world.RunFrames(2, 1.0f / 60);
      LocalizationManager::instance->ChangeLanguage(language);
      world.RunFrames(2, 1.0f / 60);
      pixels = window->device().ReadPixels();
      auto* a = world.Find("NewGame")->GetComponentInChildren<engine::ui::Text>();
      auto* b = world.Find("LoadGame")->GetComponentInChildren<engine::ui::Text>();
      new_game = a->text;
      load_game = b->text;
      new_game_width = a->preferredSize().x;
      load_game_width = b->preferredSize().x;
    }
    if (const char* out = std::getenv("QUARROW_MENU_SCREENSHOT")) {
      std::string e;
      engine::WritePng(std::string(out) + language + ".png", kWidth, kHeight, pixels, e);
    }
  }
  Rgb At(int x, int y) const { return gl_test::PixelAt(pixels, kWidth, kHeight, x, y); }
  // The first and last column between x0 and x1 with a white pixel in rows y0..y1.
  std::pair<int, int> WhiteSpan(int x0, int x1, int y0, int y1) const {
    int first = -1, last = -1;
    for (int x = x0; x < x1; ++x)
      for (int y = y0; y < y1; ++y) {
        const Rgb c = At(x, y);
        if (c.r > 200 && c.g > 200 && c.b > 200) {
          if (first < 0) first = x;
          last = x;
          break;
        }
      }
    return {first, last};
  }
};

TEST(ShellMenuScreenshot, TheMenuInRussianAtKnownRegions) {
  const int w0 = engine::Screen::width(), h0 = engine::Screen::height();
  const MenuShot ru("ru");
  const MenuShot en("en");
  engine::Screen::SetSize(w0, h0);
  ASSERT_EQ(ru.pixels.size(), size_t(kWidth * kHeight * 4));
  ASSERT_EQ(en.pixels.size(), size_t(kWidth * kHeight * 4));
  EXPECT_EQ(ru.new_game, "Новая игра");
  EXPECT_EQ(ru.load_game, "Загрузить игру");

  // The night sky of the background at the top corners; the ridge at the bottom.
  for (int x : {10, kWidth - 10}) {
    const Rgb sky = ru.At(x, kHeight - 10);
    EXPECT_LT(sky.r, 30);
    EXPECT_LT(sky.g, 35);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_TRUE(Near(ru.At(x, 10), {10, 12, 16}, 8));
  }
  // The new-game button (460 x 88 around (640, 350)) in its own colour beside the label.
  EXPECT_TRUE(Near(ru.At(420, 350), {0xB5, 0x54, 0x2E}, 8));
  EXPECT_TRUE(Near(ru.At(860, 330), {0xB5, 0x54, 0x2E}, 8));
  // The labels: white, centred, as wide as the Russian text is laid out (the ink is a little
  // narrower than the advances: the side bearings of the first and last letters).
  const auto span_new = ru.WhiteSpan(412, 868, 320, 380);
  const auto span_load = ru.WhiteSpan(412, 868, 200, 260);
  ASSERT_GE(span_new.first, 0);
  ASSERT_GE(span_load.first, 0);
  for (auto [span, laid_out] : {std::pair(span_new, ru.new_game_width), std::pair(span_load, ru.load_game_width)}) {
    const int ink = span.second - span.first + 1;
    EXPECT_LE(ink, laid_out + 1);
    EXPECT_GE(ink, laid_out - 12);
  }
  EXPECT_NEAR((span_new.first + span_new.second) / 2.0, 640, 4);
  EXPECT_NEAR((span_load.first + span_load.second) / 2.0, 640, 4);
  // The English menu is laid out differently, so the check above tells the languages apart.
  const auto en_new = en.WhiteSpan(412, 868, 320, 380);
  const auto en_load = en.WhiteSpan(412, 868, 200, 260);
  EXPECT_GT(std::abs((en_new.second - en_new.first) - (span_new.second - span_new.first)), 12);
  EXPECT_GT(std::abs((en_load.second - en_load.first) - (span_load.second - span_load.first)), 12);
  // The title, the same in both languages, above the buttons.
  const auto title = ru.WhiteSpan(300, 980, 540, 620);
  EXPECT_GT(title.second - title.first, 300);
  EXPECT_EQ(title, en.WhiteSpan(300, 980, 540, 620));
}

}  // namespace
