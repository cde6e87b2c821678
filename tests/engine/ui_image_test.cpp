// Image geometry: radial, horizontal and vertical fills, sliced borders.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITexture.h"
#include "ui_test_support.h"

using namespace engine::ui;

namespace {

float Area(const UIMesh& m) {
  float a = 0;
  for (const auto& q : m.quads) a += QuadArea(q);
  return a;
}

// Whether a point lies in any of the mesh's (convex) quads, whichever way they turn.
bool Covers(const UIMesh& m, glm::vec2 p) {
  for (const auto& q : m.quads) {
    bool left = true, right = true;
    for (int i = 0; i < 4; ++i) {
      const glm::vec2 a = q.pos[i], b = q.pos[(i + 1) % 4];
      if (a == b) continue;
      const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
      left = left && cross >= -1e-4f;
      right = right && cross <= 1e-4f;
    }
    if (left || right) return true;
  }
  return false;
}

UIMesh Radial(float amount, int origin = 2, bool clockwise = true, Rect rect = {{-50, -50}, {100, 100}}) {
  UIMesh m;
  AddRadialFill(m, nullptr, rect, {0, 0}, {1, 1}, engine::Color::White(), amount, origin, clockwise);
  return m;
}

}  // namespace

TEST(UIImage, RadialFillCoversItsShareOfTheSquareAtEveryEighth) {
  for (int eighth = 0; eighth <= 8; ++eighth) {
    const float f = eighth / 8.0f;
    EXPECT_NEAR(Area(Radial(f)), 10000 * f, 0.05f) << f;
    EXPECT_NEAR(Area(Radial(f, 0, false)), 10000 * f, 0.05f) << f;
  }
  // Between the eighths the area follows the tangent, not the angle.
  const float f = 1.0f / 16;  // 22.5° from the top: a triangle of 50 × 50·tan(22.5°) / 2
  EXPECT_NEAR(Area(Radial(f)), 50 * 50 * std::tan(3.14159265f / 8) / 2, 0.05f);
}

TEST(UIImage, RadialFillSweepsFromItsOriginInItsDirection) {
  // From the top, clockwise, a quarter is the top-right quadrant.
  const UIMesh quarter = Radial(0.25f, 2, true);
  EXPECT_TRUE(Covers(quarter, {20, 30}));
  EXPECT_FALSE(Covers(quarter, {-20, 30}));
  EXPECT_FALSE(Covers(quarter, {20, -30}));
  // Counter-clockwise from the top it is the top-left one.
  const UIMesh ccw = Radial(0.25f, 2, false);
  EXPECT_TRUE(Covers(ccw, {-20, 30}));
  EXPECT_FALSE(Covers(ccw, {20, 30}));
  // From the bottom, clockwise, the first quarter is bottom-left.
  const UIMesh bottom = Radial(0.25f, 0, true);
  EXPECT_TRUE(Covers(bottom, {-20, -30}));
  EXPECT_FALSE(Covers(bottom, {20, -30}));
  // A point 30° clockwise from the top needs a fill above 30/360.
  const glm::vec2 at30{40 * std::sin(0.5235988f), 40 * std::cos(0.5235988f)};
  EXPECT_TRUE(Covers(Radial(0.1f), at30));
  EXPECT_FALSE(Covers(Radial(0.07f), at30));
  // On a wide rectangle the fill is the same cut, stretched: half is still the right half.
  const UIMesh wide = Radial(0.5f, 2, true, {{0, 0}, {400, 100}});
  EXPECT_NEAR(Area(wide), 20000, 0.1f);
  EXPECT_TRUE(Covers(wide, {390, 95}));
  EXPECT_FALSE(Covers(wide, {10, 95}));
  EXPECT_TRUE(Radial(0).quads.empty());
  EXPECT_EQ(Radial(1).quads.size(), 1u);
}

TEST(UIImage, RadialFillTextureCoordinatesFollowThePositions) {
  const UIMesh m = Radial(0.3f, 1, true, {{0, 0}, {200, 100}});
  for (const auto& q : m.quads)
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(q.uv[k].x, q.pos[k].x / 200, 1e-5f);
      EXPECT_NEAR(q.uv[k].y, 1 - q.pos[k].y / 100, 1e-5f);  // v runs down
    }
}

TEST(UIImage, LinearFillsAndSlicedBordersOnACanvas) {
  ui_test::UIScene scene;
  engine::GameObject* o = scene.Add("Bar", nullptr, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 20}});
  auto* bar = o->AddComponent<Image>();
  bar->type = ImageType::Filled;
  bar->fill_method = FillMethod::Horizontal;
  bar->fill_amount = 0.25f;
  scene.Step();
  auto quads = scene.ui->BuildDrawLists()[0].quads;
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_NEAR(quads[0].pos[0].x, 100, 1e-4f);
  EXPECT_NEAR(quads[0].pos[2].x, 150, 1e-4f);
  bar->fill_origin = 1;  // from the right
  quads = scene.ui->BuildDrawLists()[0].quads;
  EXPECT_NEAR(quads[0].pos[0].x, 250, 1e-4f);
  EXPECT_NEAR(quads[0].uv[0].x, 0.75f, 1e-5f);

  // A 30×30 picture with 10 pixel borders: on a 200×40 rectangle the corners keep their size
  // and the middle stretches.
  auto texture = std::make_shared<UITexture>("panel", 30, 30);
  auto sprite = Sprite::FromTexture(texture);
  sprite->border = {10, 10, 10, 10};
  bar->sprite = sprite;
  bar->type = ImageType::Sliced;
  ui_test::UIScene::Rect(o).size_delta = {200, 40};
  quads = scene.ui->BuildDrawLists()[0].quads;
  ASSERT_EQ(quads.size(), 9u);
  EXPECT_NEAR(quads[0].pos[2].x - quads[0].pos[0].x, 10, 1e-4f);
  EXPECT_NEAR(quads[0].pos[2].y - quads[0].pos[0].y, 10, 1e-4f);
  EXPECT_NEAR(quads[4].pos[2].x - quads[4].pos[0].x, 180, 1e-4f);
  EXPECT_NEAR(quads[4].uv[0].x, 1 / 3.0f, 1e-5f);
  EXPECT_EQ(quads[4].texture, texture.get());
  // Only 20 high: the borders take all of it and the middle row is gone.
  ui_test::UIScene::Rect(o).size_delta = {200, 20};
  quads = scene.ui->BuildDrawLists()[0].quads;
  EXPECT_EQ(quads.size(), 6u);
  // Half as high as the borders: they shrink together.
  ui_test::UIScene::Rect(o).size_delta = {200, 10};
  quads = scene.ui->BuildDrawLists()[0].quads;
  ASSERT_EQ(quads.size(), 6u);
  EXPECT_NEAR(quads[0].pos[2].y - quads[0].pos[0].y, 5, 1e-4f);
}
