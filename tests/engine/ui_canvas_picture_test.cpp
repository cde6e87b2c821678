// The "TestCanvas" scene painted in software: the panel, the button, its Cyrillic label, the
// coloured title word and the radial fill land on the pixels the layout says.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/render/QuadBatch.h"
#include "engine/ui/UISystem.h"
#include "ui_raster.h"
#include "ui_test_support.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

bool Near(const engine::Color& c, const engine::Color& want, float tolerance = 0.02f) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance && std::abs(c.b - want.b) <= tolerance;
}
engine::Color Hex(const char* hex) { return *engine::Color::FromHex(hex); }

}  // namespace

TEST(UICanvasPicture, TheRenderersQuadBatchGetsTheCanvasInDrawOrder) {
  ui_test::KeepScreenSize keep_screen;
  engine::World world;
  ASSERT_TRUE(world.LoadSceneNow("TestCanvas"));
  engine::ui::UISystem::Of(world)->SetScreenSize({1280, 720});
  world.RunFrames(2, 1.0f / 60);
  const auto& frame = engine::QuadBatch::Of(world).lastFrame();
  // Panel, title glyphs, button, label glyphs, fill triangles, toggle, check mark.
  ASSERT_GT(frame.submissions, 20);
  ASSERT_FALSE(frame.vertices.empty());
  // The first quad is the panel, corners counter-clockwise from the bottom-left, v up.
  const auto& v = frame.vertices;
  EXPECT_EQ(v[0].position, glm::vec2(240, 135));
  EXPECT_EQ(v[1].position, glm::vec2(1040, 135));
  EXPECT_EQ(v[2].position, glm::vec2(1040, 585));
  EXPECT_EQ(v[0].uv, glm::vec2(0, 0));
  EXPECT_EQ(v[2].uv, glm::vec2(1, 1));
  EXPECT_TRUE(Near(v[0].color, Hex("#2E4A62"), 0.001f));
  // Glyphs come from an atlas texture, not the white one.
  bool textured = false;
  for (const auto& c : frame.commands) textured |= c.texture != engine::kWhiteTexture;
  EXPECT_TRUE(textured);
}

TEST(UICanvasPicture, TestCanvasPaintsItsPanelButtonTextAndFill) {
  ui_test::KeepScreenSize keep_screen;
  engine::World world;
  ASSERT_TRUE(world.LoadSceneNow("TestCanvas"));
  auto* ui = engine::ui::UISystem::Of(world);
  ui->SetScreenSize({1280, 720});
  world.RunFrames(2, 1.0f / 60);
  ui->UpdateLayout();
  ui_test::Raster raster(1280, 720, Hex("#101418"));
  raster.Draw(ui->BuildDrawLists());
  if (const char* out = std::getenv("QUARROW_UI_PICTURE")) {
    const auto bytes = raster.Bytes();
    stbi_write_png(out, 1280, 720, 4, bytes.data(), 1280 * 4);
  }

  const auto panel = Hex("#2E4A62"), button = Hex("#3FA34D"), gold = Hex("#E0B030");
  // Outside the 800×450 panel centred on the screen: the camera's background.
  EXPECT_TRUE(Near(raster.At(100, 100), Hex("#101418")));
  // The panel, away from its children.
  EXPECT_TRUE(Near(raster.At(300, 300), panel));
  // The button: 340×100 centred at (520, 320); its corner area has no label.
  EXPECT_TRUE(Near(raster.At(360, 280), button));
  // Its label "Нажми меня" paints white pixels in the middle of the button, none outside it.
  const auto white = [](const engine::Color& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
  EXPECT_GT(raster.Count(360, 280, 680, 360, white), 300);
  EXPECT_EQ(raster.Count(360, 372, 680, 375, white), 0);
  // The title is white with a gold-yellow word, in the panel's top 100 pixels.
  EXPECT_GT(raster.Count(240, 480, 1040, 570, white), 300);
  const auto yellow = [](const engine::Color& c) { return c.r > 0.9f && c.g > 0.7f && c.b < 0.4f; };
  EXPECT_GT(raster.Count(240, 480, 1040, 570, yellow), 50);
  // The radial fill around (870, 320), 60 % clockwise from the top (216°): the right half, and
  // the lower-left quarter up to 36° past straight down.
  EXPECT_TRUE(Near(raster.At(900, 350), gold));
  EXPECT_TRUE(Near(raster.At(900, 290), gold));
  EXPECT_TRUE(Near(raster.At(840, 260), gold));   // 207° from the top
  EXPECT_TRUE(Near(raster.At(810, 290), panel));  // 243°
  EXPECT_TRUE(Near(raster.At(840, 350), panel));  // the upper-left quarter
}
