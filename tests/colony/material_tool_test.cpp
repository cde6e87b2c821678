/*
 * Checks which blend, depth, keyword and queue settings ChangeRenderMode leaves on a material for
 * four blend modes, and when it leaves a material alone. The first test walks a table, taking a
 * new material through a different mode before the one under test, and then reads the settings
 * back. The second covers a material with another shader, a mode value outside the table and null
 * pointers.
 */
#include <gtest/gtest.h>

#include "colony/core/MaterialTool.h"

using namespace Quarrow;

TEST(MaterialToolModes, TheRenderModeTable) {
  struct Row {
    BlendMode mode;
    engine::BlendFactor src, dst;
    bool z_write, alpha_test, alpha_blend, premultiplied;
    int queue;
  };
  using F = engine::BlendFactor;
  const Row rows[] = {
      {BlendMode::Opaque, F::One, F::Zero, true, false, false, false, -1},
      {BlendMode::Cutout, F::One, F::Zero, true, true, false, false, 2450},
      {BlendMode::Fade, F::SrcAlpha, F::OneMinusSrcAlpha, false, false, true, false, 3000},
      {BlendMode::Transparent, F::One, F::OneMinusSrcAlpha, false, false, false, true, 3000},
  };
  for (const Row& r : rows) {
    engine::Material m;  // each mode starts from another one, so every setting must be written
    // Without this detour the Opaque row could pass with its queue never written, since an
    // untouched material has queue -1 too.
    MaterialTool::ChangeRenderMode(&m, r.mode == BlendMode::Fade ? BlendMode::Transparent : BlendMode::Fade);
    MaterialTool::ChangeRenderMode(&m, r.mode);
    const int mode = static_cast<int>(r.mode);
    EXPECT_EQ(m.GetInt("srcBlend"), static_cast<int>(r.src)) << mode;
    EXPECT_EQ(m.GetInt("dstBlend"), static_cast<int>(r.dst)) << mode;
    EXPECT_EQ(m.GetInt("zWrite"), r.z_write ? 1 : 0) << mode;
    EXPECT_EQ(m.IsKeywordEnabled("AlphaTest"), r.alpha_test) << mode;
    EXPECT_EQ(m.IsKeywordEnabled("AlphaBlend"), r.alpha_blend) << mode;
    EXPECT_EQ(m.IsKeywordEnabled("PremultipliedAlpha"), r.premultiplied) << mode;
    EXPECT_EQ(m.render_queue, r.queue) << mode;
  }
  // The table compares enum with enum and would hold for any numbering; these two pin the stored
  // numbers, which the next test uses as a bare 5.
  EXPECT_EQ(static_cast<int>(F::SrcAlpha), 5);
  EXPECT_EQ(static_cast<int>(F::OneMinusSrcAlpha), 10);
}

TEST(MaterialToolModes, OnlyStandardMaterialsChangeAndOtherModesChangeNothing) {
  engine::Material sprite;
  sprite.shader = "Sprite";
  EXPECT_TRUE(MaterialTool::HasColor(&sprite));
  EXPECT_FALSE(MaterialTool::IsStandard(&sprite));
  MaterialTool::ChangeRenderMode(&sprite, BlendMode::Fade);
  EXPECT_EQ(sprite.render_queue, -1);
  EXPECT_FALSE(sprite.IsKeywordEnabled("AlphaBlend"));

  engine::Material lit;
  EXPECT_TRUE(MaterialTool::IsStandard(&lit));
  MaterialTool::ChangeRenderMode(&lit, BlendMode::Fade);
  // The value 7 matches no mode, so the Fade settings made just before must survive.
  MaterialTool::ChangeRenderMode(&lit, static_cast<BlendMode>(7));
  EXPECT_EQ(lit.render_queue, 3000);
  EXPECT_EQ(lit.GetInt("srcBlend"), 5);

  EXPECT_FALSE(MaterialTool::IsStandard(nullptr));
  EXPECT_FALSE(MaterialTool::HasColor(nullptr));
  MaterialTool::ChangeRenderMode(nullptr, BlendMode::Fade);  // nothing to change, no crash
}
