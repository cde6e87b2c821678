// What the renderer builds from a scene, headless: the same batches, order and counts the GL
// device would draw.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/window/Screen.h"

using namespace engine;

namespace {

// Gives each test a world, a 320 by 240 screen and a camera at z = -10 looking along +z, so a box
// at z = 5 is 15 units ahead. Tests add objects, call Frame() and inspect the batches it returns.
class RenderFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(320, 240);
    camera = world.CreateObject("camera")->AddComponent<Camera>();
    camera->gameObject().transform().SetLocalPosition({0, 0, -10});
  }
  // Without a material the renderer keeps its default one.
  MeshRenderer* Box(glm::vec3 at, std::shared_ptr<Material> m = nullptr, const std::string& mesh = "box") {
    auto* r = world.CreateObject("box")->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->transform().SetLocalPosition(at);
    if (m) r->SetSharedMaterial(m);
    return r;
  }
  static std::shared_ptr<Material> Coloured(Color c, BlendMode mode = BlendMode::Opaque) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->SetBlendMode(mode);
    return m;
  }
  // Steps the world once, which builds the frame. Finish reading one result before calling again,
  // as the reference is to the render system's last frame.
  const RenderFrame& Frame() {
    world.Step(1.0f / 60);
    return RenderSystem::Of(world)->lastFrame();
  }
  World world;
  Camera* camera = nullptr;
};

}  // namespace

TEST_F(RenderFrameTest, OpaqueObjectsOfOneStateShareOneDrawWhateverTheirColour) {
  // Lays the boxes out as a 10 by 10 grid from -4.5 to 4.5, which keeps them in view. Each has its
  // own material object, yet they must share one draw.
  for (int i = 0; i < 100; ++i) Box({(i % 10) - 4.5f, (i / 10) - 4.5f, 5}, Coloured({i / 100.0f, 0.5f, 0.2f, 1}));
  for (int i = 0; i < 20; ++i) Box({i - 10.0f, 0, 8}, nullptr, "sphere");
  const RenderFrame& f = Frame();
  ASSERT_EQ(f.cameras.size(), 1u);
  const CameraFrame& cf = f.cameras[0];
  ASSERT_EQ(cf.batches.size(), 2u);
  // Adds the two counts because the order of the box and sphere batches is not part of the
  // promise.
  EXPECT_EQ(cf.batches[0].count + cf.batches[1].count, 120u);
  EXPECT_EQ(cf.objects, 120);
  EXPECT_EQ(f.stats.batches, 2);
  EXPECT_EQ(f.stats.draw_calls, 2) << "no light: no shadow pass";
  // The colours travel with the instances.
  std::set<float> reds;
  for (const auto& in : cf.instances) reds.insert(in.color.r);
  // The boxes give 100 reds from 0 to 0.99, and the spheres' default colour adds one more.
  EXPECT_EQ(reds.size(), 101u);
}

// Gives one object for each reason to be left out: behind the camera, off to the side, on a masked
// layer, disabled, or with an unknown mesh. Just the first box is drawn.
TEST_F(RenderFrameTest, CullsWhatTheCameraCannotSee) {
  MeshRenderer* seen = Box({0, 0, 5});
  MeshRenderer* behind = Box({0, 0, -20});
  MeshRenderer* aside = Box({100, 0, 5});
  MeshRenderer* hidden_layer = Box({1, 0, 5});
  hidden_layer->gameObject().SetLayer(kFloorLayer);
  camera->culling_mask = kAllLayers & ~MaskOf(kFloorLayer);
  MeshRenderer* off = Box({-1, 0, 5});
  off->SetEnabled(false);
  MeshRenderer* unknown = Box({0, 1, 5}, nullptr, "no such mesh");
  const RenderFrame& f = Frame();
  EXPECT_EQ(f.cameras[0].objects, 1);
  EXPECT_TRUE(seen->isVisible());
  EXPECT_FALSE(behind->isVisible());
  EXPECT_FALSE(aside->isVisible());
  EXPECT_FALSE(hidden_layer->isVisible());
  EXPECT_FALSE(unknown->isVisible());
  // The pointer seen must not be used after this; the next frame has to manage without the object.
  world.DestroyImmediate(&seen->gameObject());
  EXPECT_EQ(Frame().cameras[0].objects, 0);
}

// Blending needs whatever lies behind a pane to be drawn already. The panes are created at z = 2,
// 30 and 15, so creation order cannot pass for the expected 30, 15, 2.
TEST_F(RenderFrameTest, TransparentThingsDrawAfterOpaqueFromFarToNear) {
  auto glass = Coloured({0, 0, 1, 0.5f}, BlendMode::Fade);
  Box({0, 0, 2}, glass);
  Box({0, 0, 30}, glass);
  Box({0, 0, 10}, Coloured({1, 0, 0, 1}));
  Box({0, 0, 15}, glass);
  const CameraFrame& cf = Frame().cameras[0];
  ASSERT_EQ(cf.batches.size(), 2u) << "the opaque box, then the three panes in one run";
  EXPECT_EQ(cf.batches[0].queue, 2000);
  EXPECT_EQ(cf.batches[1].queue, 3000);
  ASSERT_EQ(cf.batches[1].count, 3u);
  const auto& in = cf.instances;
  // Batches refer to a run in the camera's common instance array, starting at first. Column 3 of a
  // model matrix holds the position.
  const uint32_t first = cf.batches[1].first;
  EXPECT_FLOAT_EQ(in[first].model[3].z, 30.0f);
  EXPECT_FLOAT_EQ(in[first + 1].model[3].z, 15.0f);
  EXPECT_FLOAT_EQ(in[first + 2].model[3].z, 2.0f);
}

// Layer outranks order, and order outranks distance: "top layer" comes last despite its order of
// -100 and its z of 50.
TEST_F(RenderFrameTest, SpritesSortByLayerThenOrderThenDistance) {
  auto sprite = [&](const char* name, float z, int layer, int order) {
    auto* s = world.CreateObject(name)->AddComponent<SpriteRenderer>();
    s->transform().SetLocalPosition({0, 0, z});
    s->sorting_layer = layer;
    s->sorting_order = order;
    s->color = Color{z / 100.0f, 0, 0, 1};  // identifies the sprite in the instances
    return s;
  };
  sprite("front", 1, 0, 5);
  sprite("back", 9, 0, 5);
  sprite("low order", 2, 0, -3);
  sprite("top layer", 50, 1, -100);
  const CameraFrame& cf = Frame().cameras[0];
  // Flattens the batches into drawing order. Red times 100 gives back the z that names the sprite.
  std::vector<float> order;
  for (const DrawBatch& b : cf.batches)
    for (uint32_t i = 0; i < b.count; ++i) order.push_back(cf.instances[b.first + i].color.r * 100);
  ASSERT_EQ(order.size(), 4u);
  EXPECT_NEAR(order[0], 2, 1e-3);   // lowest order
  EXPECT_NEAR(order[1], 9, 1e-3);   // same order: the farther first
  EXPECT_NEAR(order[2], 1, 1e-3);
  EXPECT_NEAR(order[3], 50, 1e-3);  // higher layer last, however far
  EXPECT_EQ(cf.batches.size(), 1u) << "neighbouring sprites with one texture share a draw";
}

TEST_F(RenderFrameTest, CountsShadowOutlineAndQuadDraws) {
  auto* sun = world.CreateObject("sun")->AddComponent<Light>();
  sun->transform().SetLocalEulerAngles({50, 30, 0});
  Box({0, 0, 5});
  Box({2, 0, 5}, nullptr, "sphere");
  MeshRenderer* outlined = Box({-2, 0, 5});
  outlined->gameObject().AddComponent<Outline>();
  // Quads collect in a batch that belongs to the world and are taken by the next frame. That is
  // why pending() is empty after the step while lastFrame() reports the three submissions.
  QuadBatch& quads = QuadBatch::Of(world);
  quads.Draw({kWhiteTexture, {0, 0, 10, 10}});
  quads.Draw({kWhiteTexture, {20, 0, 10, 10}});
  quads.Draw({kWhiteTexture, {40, 0, 10, 10}, {0, 0}, {1, 1}, Color::White(), PixelRect{0, 0, 100, 100}});
  const RenderFrame& f = Frame();
  const CameraFrame& cf = f.cameras[0];
  ASSERT_TRUE(cf.shadow.enabled);
  // The two boxes share one shadow batch and the sphere has the other; the outline makes no
  // difference here.
  EXPECT_EQ(cf.shadow.batches.size(), 2u) << "casters batch by mesh";
  EXPECT_EQ(cf.outlines.size(), 1u);
  EXPECT_EQ(f.stats.batches, 2);
  EXPECT_EQ(f.stats.shadow_draw_calls, 2);
  EXPECT_EQ(f.stats.outline_draw_calls, 2) << "silhouette, then the grown shape";
  EXPECT_EQ(f.stats.quad_draw_calls, 2) << "a new clip rectangle starts a new draw";
  // The sum of the four kinds above: 2 batches, 2 shadow, 2 outline and 2 quad draws.
  EXPECT_EQ(f.stats.draw_calls, 8);
  EXPECT_EQ(QuadBatch::Of(world).lastFrame().submissions, 3);
  EXPECT_EQ(QuadBatch::Of(world).pending().submissions, 0);

  sun->shadows = LightShadows::None;
  outlined->gameObject().GetComponent<Outline>()->SetEnabled(false);
  const RenderFrame& g = Frame();
  // With shadows and outline off and no new quads, the box batch and the sphere batch are what
  // remains.
  EXPECT_EQ(g.stats.draw_calls, 2);
  EXPECT_EQ(g.stats.quad_draw_calls, 0) << "quads are drawn once";
}

TEST_F(RenderFrameTest, CamerasDrawInDepthOrderIntoTheirViewports) {
  auto* overlay = world.CreateObject("overlay")->AddComponent<Camera>();
  overlay->depth = 1;
  overlay->viewport = {0.75f, 0.75f, 0.25f, 0.25f};
  overlay->clear = CameraClear::Depth;
  camera->depth = 0;
  const RenderFrame& f = Frame();
  ASSERT_EQ(f.cameras.size(), 2u);
  EXPECT_EQ(f.cameras[0].viewport, (PixelRect{0, 0, 320, 240}));
  // The viewport is given in fractions of the screen: 0.75 of 320 by 240 is the corner (240, 180),
  // and 0.25 is the size 80 by 60.
  EXPECT_EQ(f.cameras[1].viewport, (PixelRect{240, 180, 80, 60}));
  EXPECT_EQ(f.cameras[1].clear, CameraClear::Depth);
}

TEST_F(RenderFrameTest, WorldTextGoesToTheInstalledDrawer) {
  auto* label = world.CreateObject("label")->AddComponent<WorldText>();
  label->text = "+5";
  label->size = 1;
  camera->field_of_view = 90;  // 20 units tall at distance 10
  std::vector<std::pair<glm::vec2, float>> seen;
  // The drawer receives the label's place on the screen and its height in pixels. A label at the
  // origin lies straight ahead of the camera, hence the screen centre (160, 120).
  WorldText::SetDrawer([&](const WorldText& t, glm::vec2 at, float px) {
    EXPECT_EQ(t.text, "+5");
    seen.push_back({at, px});
  });
  Frame();
  // The drawer is global and holds a reference to the local vector seen, so it must be removed
  // before this test returns.
  WorldText::SetDrawer(nullptr);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NEAR(seen[0].first.x, 160, 1e-3);
  EXPECT_NEAR(seen[0].first.y, 120, 1e-3);
  EXPECT_NEAR(seen[0].second, 12, 1e-3) << "1 unit of 20 over 240 pixels";
}

// Draws merge only with the one just before them, since merging across another texture would
// change the drawing order. The white triangle at the end therefore starts a third command instead
// of joining the first.
TEST(QuadBatch, MergesNeighboursOfOneTextureAndClip) {
  QuadBatch batch;
  const TextureHandle t = Textures::Create(2, 2, nullptr);
  batch.Draw({kWhiteTexture, {0, 0, 5, 5}});
  batch.Draw({kWhiteTexture, {5, 0, 5, 5}});
  batch.Draw({t, {0, 0, 5, 5}});
  std::array<QuadVertex, 4> corners{};
  batch.DrawCorners(t, corners);
  batch.Draw({t, {0, 0, 5, 5}, {0, 0}, {1, 1}, Color::White(), PixelRect{0, 0, 0, 10}});  // clipped away
  const QuadVertex tri[4] = {};
  batch.DrawTriangles(kWhiteTexture, tri);
  const auto& p = batch.pending();
  // The clipped quad counts as a submission but adds no vertices. The commands hold 12, 12 and 3
  // vertices: two quads of 6, two more, then one triangle from the four vertices passed in. That
  // makes 27.
  EXPECT_EQ(p.submissions, 6);
  ASSERT_EQ(p.commands.size(), 3u);
  EXPECT_EQ(p.commands[0].count, 12u);
  EXPECT_EQ(p.commands[1].texture, t);
  EXPECT_EQ(p.commands[1].count, 12u);
  EXPECT_EQ(p.commands[2].count, 3u) << "whole triangles only";
  EXPECT_EQ(p.vertices.size(), 27u);
  // The quad's corners carry its uv rectangle, bottom-left to top-right.
  QuadBatch b2;
  b2.Draw({kWhiteTexture, {10, 20, 30, 40}, {0.25f, 0.5f}, {0.75f, 1.0f}});
  const auto& v = b2.pending().vertices;
  EXPECT_EQ(v[0].position, glm::vec2(10, 20));
  EXPECT_EQ(v[0].uv, glm::vec2(0.25f, 0.5f));
  // Index 2 is the corner opposite index 0: (10 + 30, 20 + 40).
  EXPECT_EQ(v[2].position, glm::vec2(40, 60));
  EXPECT_EQ(v[2].uv, glm::vec2(0.75f, 1.0f));
  Textures::Destroy(t);
}

TEST(Textures, KeepPixelsAndCheckBlocks) {
  std::vector<uint8_t> px(4 * 4 * 4, 0);
  px[0] = 255;  // top-left pixel, red
  const TextureHandle t = Textures::Create(4, 4, px.data(), {TextureFilter::Nearest});
  ASSERT_NE(t, kWhiteTexture);
  EXPECT_EQ(Textures::Size(t), glm::ivec2(4, 4));
  const uint8_t green[4] = {0, 255, 0, 255};
  EXPECT_TRUE(Textures::Update(t, 3, 3, 1, 1, green));
  // Pixels are stored row by row with 4 bytes each, so this is the green byte of the pixel at x =
  // 3, y = 3. The refused update below would need column 4 of a texture whose last column is 3.
  EXPECT_EQ((*Textures::Pixels(t))[(3 * 4 + 3) * 4 + 1], 255);
  EXPECT_FALSE(Textures::Update(t, 3, 3, 2, 1, green)) << "runs past the edge";
  EXPECT_FALSE(Textures::Update(kWhiteTexture, 0, 0, 1, 1, green));
  glm::vec2 a, b;
  // Pixel rows count from the top while v grows upwards. The top row of four therefore covers v
  // from 0.75 to 1, and two pixels of four cover u from 0 to 0.5.
  Textures::PixelBlockToUv(t, 0, 0, 2, 1, a, b);  // the top-left two pixels of the top row
  EXPECT_EQ(a, glm::vec2(0, 0.75f));
  EXPECT_EQ(b, glm::vec2(0.5f, 1));
  Textures::Destroy(t);
  EXPECT_FALSE(Textures::Exists(t));
  EXPECT_EQ(Textures::Size(t), glm::ivec2(0));
  // The white texture is the fallback for failed loads and bad sizes, so destroying it has no
  // effect, just as updating it was refused above.
  Textures::Destroy(kWhiteTexture);
  EXPECT_TRUE(Textures::Exists(kWhiteTexture));
  EXPECT_EQ(Textures::Create(0, 5, nullptr), kWhiteTexture);
}

TEST(Textures, LoadByNameFromContentAndWarnOnceWhenMissing) {
  const TextureHandle checker = Textures::Load("checker");
  EXPECT_NE(checker, kWhiteTexture);
  EXPECT_EQ(Textures::Size(checker), glm::ivec2(64, 64));
  EXPECT_EQ(Textures::Load("checker"), checker);
  LogCapture log;
  EXPECT_EQ(Textures::Load("no/such/picture"), kWhiteTexture);
  EXPECT_EQ(Textures::Load("no/such/picture"), kWhiteTexture);
  EXPECT_EQ(Textures::Load("../outside"), kWhiteTexture);
  // Three loads fail under two different names, and a repeated name does not warn again.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(Meshes, PrimitivesAndModelsWindOutwards) {
  // Counter-clockwise seen from outside in a left-handed frame: the edge cross product points
  // inwards, against the normal.
  for (const char* name : {"box", "sphere", "cylinder", "capsule", "plane", "quad", "models/tent"}) {
    auto m = Meshes::Get(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_GT(m->triangleCount(), 0u);
    for (size_t t = 0; t < m->indices.size(); t += 3) {
      const glm::vec3 a = m->positions[m->indices[t]], b = m->positions[m->indices[t + 1]], c = m->positions[m->indices[t + 2]];
      const glm::vec3 cross = glm::cross(b - a, c - a);
      // A triangle with almost no area has no usable direction, so its winding cannot be judged.
      if (glm::length(cross) < 1e-7f) continue;
      // The sum of the corner normals need not have unit length, as just the sign of the dot
      // product matters.
      const glm::vec3 n = m->normals[m->indices[t]] + m->normals[m->indices[t + 1]] + m->normals[m->indices[t + 2]];
      ASSERT_LE(glm::dot(cross, n), 0.0f) << name << " triangle " << t / 3;
    }
  }
  EXPECT_EQ(Meshes::Get("box")->bounds.max, glm::vec3(0.5f));
  EXPECT_EQ(Meshes::Get("cylinder")->bounds.max.y, 1.0f);
  EXPECT_NEAR(Meshes::Get("capsule")->bounds.min.y, -1.0f, 1e-6f);
  MeshData bad;
  std::string error;
  // The face names vertices 1, 2 and 3 but the text defines one, so parsing must fail and say why.
  EXPECT_FALSE(Meshes::ParseModel("v 0 0 0\nf 1 2 3\n", bad, error));
  EXPECT_NE(error.find("out of range"), std::string::npos);
  LogCapture log;
  EXPECT_EQ(Meshes::Get("models/missing"), nullptr);
  // Asking again for a missing model returns null again but adds no second warning.
  EXPECT_EQ(Meshes::Get("models/missing"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}
