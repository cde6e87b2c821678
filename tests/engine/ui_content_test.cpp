// Sprites and fonts by name from content, and a canvas scene read from JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITexture.h"
#include "support/temp_content.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

using namespace engine::ui;

namespace {
// Writes tightly packed RGBA, so `rgba` has to hold w × h × 4 bytes. The failing assertion returns
// from this helper only; the calling test carries on.
void WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ASSERT_TRUE(stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4));
}
}  // namespace

TEST(UIContent, SpritesLoadByNameAndDecodeOnlyWhenDrawn) {
  testing_support::TempContent content;
  // 2×1: red, then half-transparent blue.
  WritePng(content.root() + "/sprites/icons/dot.png", 2, 1, {255, 0, 0, 255, 0, 0, 255, 128});
  WritePng(content.root() + "/textures/panel.png", 30, 30, std::vector<uint8_t>(30 * 30 * 4, 200));
  content.Write("assets/sprites/panel.json",
                R"({ "@type": "Sprite", "texture": "textures/panel.png", "border": [10, 10, 10, 10] })");

  // The name is the path below "sprites" without its extension.
  auto dot = Sprite::ByName("icons/dot");
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot->PixelSize(), glm::vec2(2, 1));
  const auto& px = dot->Texture()->pixels();
  // Two pixels of four bytes each. Index 6 is the second pixel's blue and 7 its alpha; blue
  // staying 255 beside an alpha of 128 shows that colour is not multiplied by alpha on loading.
  ASSERT_EQ(px.size(), 8u);
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[6], 255);
  EXPECT_EQ(px[7], 128);

  // Found through the JSON asset, which supplies the border, while the 30×30 size comes from the
  // texture it points to.
  auto panel = Sprite::ByName("panel");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->border, glm::vec4(10));
  EXPECT_EQ(panel->PixelSize(), glm::vec2(30, 30));

  engine::LogCapture log;
  // An unknown name gives an empty pointer and a warning that includes the name.
  EXPECT_FALSE(Sprite::ByName("nothing/here"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "nothing/here"));

  // A scene refers to the asset by path; the image draws with its texture, sliced.
  content.Write("scenes/Panel.json", R"({ "objects": [
    { "name": "Canvas", "components": [ {"@type": "Canvas"} ], "children": [
      { "name": "Back", "components": [
          {"@type": "RectTransform", "size_delta": [300, 200]},
          {"@type": "Image", "sprite": "sprites/panel", "type": "Sliced"} ] },
      { "name": "Broken", "components": [ {"@type": "Image", "sprite": "sprites/missing"} ] } ] } ] })");
  engine::World world;
  ASSERT_TRUE(world.LoadSceneNow("Panel"));
  world.Step(0.02f);
  auto lists = UISystem::Of(world)->BuildDrawLists();
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists[0].quads.size(), 10u);  // 9 slices + the broken one, drawn plain
  // Pointer equality: the path "sprites/panel" in the scene and the name "panel" used above lead
  // to the same texture object.
  EXPECT_EQ(lists[0].quads[0].texture, panel->Texture());
  // "Broken" is the later sibling, so its quad comes last, after indices 0 to 8 of the sliced
  // panel. With its sprite missing it is still drawn, using the white texture.
  EXPECT_EQ(lists[0].quads[9].texture, UITexture::White().get());
}

TEST(UIContent, FontsComeFromContentAndFallBackForMissingCharacters) {
  testing_support::TempContent content;
  const std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  // The test needs a real bold face from the system and is skipped on machines that do not have it
  // at this path.
  if (!std::filesystem::exists(bold)) GTEST_SKIP() << "no bold face to copy";
  std::filesystem::create_directories(content.root() + "/fonts");
  std::filesystem::copy_file(bold, content.root() + "/fonts/Title.ttf");
  // A second route to the same file: "Heading" is a font asset that refers to it, while "Title" is
  // found by the file's own name.
  content.Write("assets/fonts/Heading.json", R"({ "@type": "Font", "file": "fonts/Title.ttf" })");

  auto title = Font::ByName("Title");
  auto heading = Font::ByName("Heading");
  ASSERT_TRUE(title && heading);
  ASSERT_NE(title->face(), nullptr);
  // The face is named by its path inside the content folder, which shows it came from the copy and
  // not from the system's font folder.
  EXPECT_EQ(title->face()->name(), "fonts/Title.ttf");
  EXPECT_NE(title->face(), Font::Default()->face());
  // Bold is wider than regular.
  EXPECT_GT(MeasureText("Warning", title.get(), 20).x, MeasureText("Warning", nullptr, 20).x);
  // Measuring with a null font gives the baseline here, so the asset route must also yield the
  // bold face and not the fallback.
  EXPECT_GT(MeasureText("Warning", heading.get(), 20).x, MeasureText("Warning", nullptr, 20).x);

  // A face without a character borrows it from the default face.
  auto broken = std::make_shared<Font>();
  broken->file = "fonts/none.ttf";
  engine::LogCapture log;
  // A missing file does not leave the font without a face: face() returns the default one, so
  // callers still have something to draw with.
  EXPECT_EQ(broken->face(), Font::Default()->face());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "fonts/none.ttf"));
  const Font::Resolved r = title->Resolve(U'\u2042');  // asterism
  // Glyph 0 is the "missing character" glyph in TrueType fonts, so any other index means that a
  // real one was found, whichever face supplied it.
  EXPECT_NE(r.glyph, 0);
}
