/*
 * Pins how a blend mode turns into blend factors, depth write, keywords and a queue, and how
 * renderers share materials. The table test drives each expected row through SetBlendMode from
 * several starting modes, then reads the results back by property name. The plain tests build on
 * that with out-of-range modes, properties hidden by the shader, and a mode read from a scene that
 * waits for PrepareForDraw. The renderer test relies on pointer identity to tell a shared material
 * from a private copy.
 */
#include <gtest/gtest.h>

#include "engine/content/SceneBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {
// One expected outcome. `src` and `dst` are compared as the integers GetInt returns, and `queue`
// as the raw render_queue field: Opaque expects -1 there, while renderQueue() on a fresh material
// reports 2000.
struct BlendRow {
  BlendMode mode;
  int src, dst;
  bool z_write, alpha_test, alpha_blend, premultiplied;
  int queue;
};
const char* NameOf(BlendMode m) {
  for (const auto& [n, v] : EnumNames<BlendMode>::values)
    if (v == m) return n;
  return "?";
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BlendRow for failures to print the mode's name.
void PrintTo(const BlendRow& r, std::ostream* os) { *os << NameOf(r.mode); }
class BlendModeTable : public ::testing::TestWithParam<BlendRow> {};
}  // namespace

// Each mode from a material that starts in another, so every field has to be set.
TEST_P(BlendModeTable, SetsFactorsDepthWriteKeywordsAndQueue) {
  const BlendRow& row = GetParam();
  // The starts include the row's own mode, so setting the same mode twice is covered too.
  for (BlendMode start : {BlendMode::Opaque, BlendMode::Cutout, BlendMode::Fade, BlendMode::Transparent}) {
    Material m;
    m.SetBlendMode(start);
    m.SetBlendMode(row.mode);
    EXPECT_EQ(m.GetInt("srcBlend"), row.src);
    EXPECT_EQ(m.GetInt("dstBlend"), row.dst);
    EXPECT_EQ(m.GetInt("zWrite"), row.z_write ? 1 : 0);
    EXPECT_EQ(m.IsKeywordEnabled("AlphaTest"), row.alpha_test);
    EXPECT_EQ(m.IsKeywordEnabled("AlphaBlend"), row.alpha_blend);
    EXPECT_EQ(m.IsKeywordEnabled("PremultipliedAlpha"), row.premultiplied);
    EXPECT_EQ(m.render_queue, row.queue);
    // The flags add up as integers: 0 for Opaque, 1 for the other rows. The size exposes a keyword
    // added twice, which IsKeywordEnabled alone would not show.
    EXPECT_EQ(m.keywords.size(), size_t(row.alpha_test + row.alpha_blend + row.premultiplied)) << "no duplicates";
  }
}

// The last argument names each case. GoogleTest wants unique names made of letters, digits and
// underscores, so a mode that NameOf reports as "?" could not be used here.
INSTANTIATE_TEST_SUITE_P(Modes, BlendModeTable,
                         ::testing::Values(BlendRow{BlendMode::Opaque, 1, 0, true, false, false, false, -1},
                                           BlendRow{BlendMode::Cutout, 1, 0, true, true, false, false, 2450},
                                           BlendRow{BlendMode::Fade, 5, 10, false, false, true, false, 3000},
                                           BlendRow{BlendMode::Transparent, 1, 10, false, false, false, true, 3000}),
                         [](const auto& info) { return std::string(NameOf(info.param.mode)); });

TEST(Material, AValueOutsideTheModesChangesNothing) {
  Material m;
  // Fade differs from a new material's values, so a reset to defaults would be noticed as well as
  // a wrong change.
  m.SetBlendMode(BlendMode::Fade);
  m.SetBlendMode(static_cast<BlendMode>(7));
  EXPECT_EQ(m.src_blend, BlendFactor::SrcAlpha);
  EXPECT_EQ(m.render_queue, 3000);
  EXPECT_EQ(SettingsOf(static_cast<BlendMode>(-1)), nullptr);
}

TEST(Material, PropertiesFollowTheShader) {
  Material standard;
  EXPECT_TRUE(standard.HasProperty("color") && standard.HasProperty("mainTexture") && standard.HasProperty("srcBlend") &&
              standard.HasProperty("dstBlend") && standard.HasProperty("zWrite"));
  Material sprite;
  sprite.shader = "Sprite";
  EXPECT_TRUE(sprite.HasColor());
  EXPECT_FALSE(sprite.HasProperty("srcBlend"));
  sprite.SetFloat("zWrite", 1);  // not exposed: ignored
  EXPECT_TRUE(sprite.z_write);
  // This write carries the proof: z_write is already true, so the earlier write of 1 would pass
  // even if it were honoured.
  sprite.SetFloat("zWrite", 0);
  EXPECT_TRUE(sprite.z_write);
  Material other;
  other.shader = "Hidden";
  EXPECT_FALSE(other.HasColor());
  EXPECT_EQ(other.GetFloat("cutoff"), 0.0f);
}

TEST(Material, QueuesSplitOpaqueFromTransparent) {
  Material m;
  EXPECT_EQ(m.renderQueue(), 2000);
  EXPECT_FALSE(m.isTransparent());
  // Cutout's queue of 2450 still counts as opaque and Fade's 3000 as transparent, so the dividing
  // line lies between them.
  m.SetBlendMode(BlendMode::Cutout);
  EXPECT_FALSE(m.isTransparent());
  m.SetBlendMode(BlendMode::Fade);
  EXPECT_TRUE(m.isTransparent());
  EXPECT_EQ(DefaultSpriteMaterial()->renderQueue(), 3000);
}

// An authored mode is applied once before drawing; a mode set later by code wins over it.
TEST(Material, AuthoredModeAppliesBeforeTheFirstDraw) {
  World world;
  Json scene = Json::parse(R"({ "objects": [ { "name": "Pane", "components": [
      { "@type": "MeshRenderer", "mesh": "quad", "materials": [ { "color": "#ff000080", "mode": "Fade" } ] } ] } ] })");
  auto roots = SceneBuilder::BuildScene(world, scene, "test");
  ASSERT_EQ(roots.size(), 1u);
  auto* r = roots[0]->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  Material& m = *r->materials.at(0);
  // The last hex pair is alpha: 0x80 is 128, about 0.502 once divided by 255.
  EXPECT_NEAR(m.color.a, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(m.src_blend, BlendFactor::One) << "not applied yet";
  m.PrepareForDraw();
  EXPECT_EQ(m.src_blend, BlendFactor::SrcAlpha);
  EXPECT_FALSE(m.z_write);
  m.SetBlendMode(BlendMode::Opaque);
  // A second prepare must not bring the authored Fade back, or z_write would be false again.
  m.PrepareForDraw();
  EXPECT_TRUE(m.z_write);
}

// Asking a renderer for its material gives it a copy; the shared one stays as it was.
TEST(MeshRenderer, OwnMaterialIsACopy) {
  World world;
  auto shared = std::make_shared<Material>();
  shared->color = Color::Red();
  auto* a = world.CreateObject("a")->AddComponent<MeshRenderer>();
  auto* b = world.CreateObject("b")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  // The copy replaces the shared material inside `a`, which is why sharedMaterial() on `a` reports
  // blue further down while `b` stays red.
  Material* own = a->material();
  own->color = Color::Blue();
  EXPECT_EQ(a->material(), own) << "made once";
  EXPECT_EQ(shared->color, Color::Red());
  EXPECT_EQ(b->sharedMaterial()->color, Color::Red());
  EXPECT_EQ(a->sharedMaterial()->color, Color::Blue());
  // Without materials a renderer draws with the default, and asking for one copies that.
  auto* c = world.CreateObject("c")->AddComponent<MeshRenderer>();
  // Compares pointers, so the renderer has to hand out the default object itself and not an equal
  // one.
  EXPECT_EQ(c->sharedMaterial(), DefaultMaterial());
  c->material()->color = Color::Green();
  EXPECT_EQ(DefaultMaterial()->color, Color::White());
}
