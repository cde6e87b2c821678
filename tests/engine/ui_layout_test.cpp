// Rect transforms on a scaled canvas: anchors, pivots and layout groups, at two screen sizes.
#include <gtest/gtest.h>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "ui_test_support.h"

using engine::GameObject;
using engine::ui::RectTransform;
using ui_test::RectPlacement;
using ui_test::UIScene;

namespace {

// Screen-space corners (bottom-left, top-right) of an object after a frame.
std::pair<glm::vec2, glm::vec2> ScreenBox(GameObject* o) {
  glm::vec3 c[4];
  UIScene::Rect(o).GetWorldCorners(c);
  return {glm::vec2(c[0]), glm::vec2(c[2])};
}

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

}  // namespace

// The same layout on a 1920×1080 desktop and a 1280×720 screen (scale 2/3): every point scales
// with the screen, corners stay pinned to their anchors.
TEST(UILayout, AnchorsAndPivotsScaleWithTheScreen) {
  struct Case {
    glm::vec2 screen;
    float scale;
  };
  for (const Case& c : {Case{{1920, 1080}, 1.0f}, Case{{1280, 720}, 2.0f / 3.0f}}) {
    SCOPED_TRACE(c.screen.x);
    UIScene scene(c.screen);
    // Top-right corner button, 20 units in from both edges.
    GameObject* corner = scene.Add("Corner", nullptr, {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100}});
    // Stretched over the whole canvas minus a 20 unit margin.
    GameObject* panel = scene.Add("Panel", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}});
    // Centred on its anchor, pivot bottom-left: its bottom-left corner sits on the anchor + offset.
    GameObject* pinned = scene.Add("Pinned", panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}, {100, 50}});
    // Bottom strip of the panel: full width, 30 high, pivot at the bottom.
    GameObject* strip = scene.Add("Strip", panel, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}});
    scene.Step();

    const float s = c.scale;
    const glm::vec2 screen = c.screen;
    EXPECT_NEAR(scene.canvas->scaleFactor(), s, 1e-5f);
    ExpectNear(scene.canvas->size(), screen / s, "canvas size");

    auto [cmin, cmax] = ScreenBox(corner);
    ExpectNear(cmax, screen - glm::vec2(20 * s), "corner top-right");
    ExpectNear(cmin, screen - glm::vec2(220 * s, 120 * s), "corner bottom-left");

    auto [pmin, pmax] = ScreenBox(panel);
    ExpectNear(pmin, glm::vec2(20 * s), "panel bottom-left");
    ExpectNear(pmax, screen - glm::vec2(20 * s), "panel top-right");
    ExpectNear(UIScene::Rect(panel).size(), screen / s - glm::vec2(40), "panel size");

    auto [qmin, qmax] = ScreenBox(pinned);
    ExpectNear(qmin, screen * 0.5f + glm::vec2(10 * s), "pinned bottom-left");
    ExpectNear(qmax, screen * 0.5f + glm::vec2(110 * s, 60 * s), "pinned top-right");

    auto [smin, smax] = ScreenBox(strip);
    ExpectNear(smin, glm::vec2(20 * s, 25 * s), "strip bottom-left");
    ExpectNear(smax, glm::vec2(screen.x - 20 * s, 55 * s), "strip top-right");
  }
}

TEST(UILayout, ScaleFollowsWidthOrHeightByMatch) {
  struct Case {
    glm::vec2 screen;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{2400, 1080}, 0.0f, 1.25f},                   // follows the width
      {{2400, 1080}, 1.0f, 1.0f},                    // follows the height
      {{2400, 1080}, 0.5f, 1.1180340f},              // geometric mean of the two
      {{960, 540}, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    UIScene scene(c.screen);
    scene.canvas->match_width_or_height = c.match;
    scene.Step();
    EXPECT_NEAR(scene.canvas->scaleFactor(), c.scale, 1e-4f) << c.screen.x << " match " << c.match;
  }
  UIScene fixed({1000, 500});
  fixed.canvas->scale_mode = engine::ui::CanvasScaleMode::ConstantPixelSize;
  fixed.canvas->scale_factor = 2;
  fixed.Step();
  EXPECT_EQ(fixed.canvas->size(), glm::vec2(500, 250));
}

TEST(UILayout, ScaleAndRotationOfTheTransformTurnAroundThePivot) {
  UIScene scene;
  GameObject* box = scene.Add("Box", nullptr, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 50}});
  box->transform().SetLocalScale({2, 2, 1});
  scene.Step();
  auto [min, max] = ScreenBox(box);
  ExpectNear(min, {100, 100}, "scaled min (pivot fixed)");
  ExpectNear(max, {300, 200}, "scaled max");
  box->transform().SetLocalScale({1, 1, 1});
  box->transform().SetLocalEulerAngles({0, 0, 90});
  glm::vec3 c[4];
  UIScene::Rect(box).GetWorldCorners(c);
  // A quarter turn about the pivot puts the top-right corner's 100 to the pivot's left or right.
  EXPECT_NEAR(std::abs(c[2].x - 100), 50, 0.01f);
  EXPECT_NEAR(c[2].y, 200, 0.01f);
}

TEST(UILayout, ScreenCanvasAndWorldPositionsConvert) {
  UIScene scene({1280, 720});
  GameObject* box = scene.Add("Box", nullptr, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 200}, {100, 100}});
  scene.Step();
  const float s = 2.0f / 3.0f;
  // The canvas origin is its centre; canvas units are screen pixels over the scale.
  auto p = scene.canvas->ScreenToCanvas({640 + 30, 360 - 60});
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->x, 30 / s, 1e-3f);
  EXPECT_NEAR(p->y, -60 / s, 1e-3f);
  auto back = scene.canvas->CanvasToScreen(*p);
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->x, 670, 1e-3f);
  // World position of a screen-canvas element is its screen pixel.
  EXPECT_NEAR(UIScene::Rect(box).position().x, 300 * s, 1e-3f);
  UIScene::Rect(box).SetPosition({640, 360, 0});
  EXPECT_NEAR(UIScene::Rect(box).anchored_position.x, 960, 1e-3f);
  EXPECT_NEAR(UIScene::Rect(box).anchored_position.y, 540, 1e-3f);
  glm::vec2 local;
  ASSERT_TRUE(UIScene::Rect(box).ScreenPointToLocal({640 + 10, 360}, local));
  EXPECT_NEAR(local.x, 10 / s, 1e-3f);
}

TEST(UILayout, GridPlacesSlotsRowByRowFromItsCorner) {
  UIScene scene;
  GameObject* grid = scene.Add("Grid", nullptr, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {330, 400}});
  auto* g = grid->AddComponent<engine::ui::GridLayoutGroup>();
  g->cell_size = {100, 80};
  g->spacing = {10, 5};
  g->padding = {5, 5, 10, 10};
  std::vector<GameObject*> slots;
  for (int i = 0; i < 5; ++i) slots.push_back(scene.Add("Slot" + std::to_string(i), grid));
  slots[1]->SetActive(false);  // inactive children take no cell
  scene.Step();
  // 320 units inside the padding take exactly three columns (3 × 100 + 2 × 10).
  EXPECT_EQ(g->GridSize(4), glm::ivec2(3, 2));
  const float top = 1080;
  auto box = [&](int i) { return ScreenBox(slots[size_t(i)]); };
  ExpectNear(box(0).first, {5, top - 10 - 80}, "slot 0");
  ExpectNear(box(2).first, {115, top - 10 - 80}, "slot 2 takes the second cell");
  ExpectNear(box(3).first, {225, top - 10 - 80}, "slot 3");
  ExpectNear(box(4).first, {5, top - 10 - 80 - 5 - 80}, "slot 4 starts the second row");
  EXPECT_EQ(UIScene::Rect(slots[4]).size(), glm::vec2(100, 80));

  g->start_corner = engine::ui::GridCorner::UpperRight;
  g->constraint = engine::ui::GridConstraint::FixedColumnCount;
  g->constraint_count = 2;
  scene.Step();
  ExpectNear(box(0).first, {115, top - 10 - 80}, "upper-right start: first slot in the right column of two");
  ExpectNear(box(2).first, {5, top - 10 - 80}, "second slot to its left");
}

TEST(UILayout, LinearGroupsStackAndShareLeftoverSpace) {
  UIScene scene;
  GameObject* row = scene.Add("Row", nullptr, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 50}});
  auto* h = row->AddComponent<engine::ui::HorizontalLayoutGroup>();
  h->spacing = 10;
  h->padding = {20, 20, 5, 5};
  GameObject* a = scene.Add("A", row, {{}, {}, {}, {}, {60, 20}});
  GameObject* b = scene.Add("B", row, {{}, {}, {}, {}, {40, 30}});
  scene.Step();
  ExpectNear(ScreenBox(a).first, {20, 50 - 5 - 20}, "A at the padding, top aligned");
  ExpectNear(ScreenBox(b).first, {90, 50 - 5 - 30}, "B after A and the spacing");

  h->child_alignment = engine::ui::TextAnchor::MiddleCenter;
  scene.Step();
  // Block of 110 in 360 inside: 125 free on each side.
  ExpectNear(ScreenBox(a).first, {20 + 125, 15}, "centred block");

  h->control_child_width = true;
  h->child_force_expand_width = true;
  b->AddComponent<engine::ui::LayoutElement>()->preferred_width = 100;
  scene.Step(3);  // the same every pass
  // A wants nothing, B 100: 360 - 10 spacing - 100 = 250 shared equally.
  EXPECT_NEAR(UIScene::Rect(a).size().x, 125, 1e-3f);
  EXPECT_NEAR(UIScene::Rect(b).size().x, 225, 1e-3f);
  ExpectNear(ScreenBox(b).first, {20 + 125 + 10, 10}, "B after the grown A, centred across");

  GameObject* column = scene.Add("Column", nullptr, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 300}});
  auto* v = column->AddComponent<engine::ui::VerticalLayoutGroup>();
  v->spacing = 4;
  v->control_child_width = true;
  v->child_force_expand_width = true;
  GameObject* first = scene.Add("First", column, {{}, {}, {}, {}, {10, 40}});
  GameObject* second = scene.Add("Second", column, {{}, {}, {}, {}, {10, 40}});
  scene.Step();
  ExpectNear(ScreenBox(first).first, {0, 1080 - 40}, "first at the top");
  ExpectNear(ScreenBox(second).first, {0, 1080 - 84}, "second below it");
  EXPECT_NEAR(UIScene::Rect(second).size().x, 100, 1e-3f);
}
