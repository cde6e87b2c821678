// Labels without a GPU: UTF-8, colour markup, measurement, line breaking, alignment, glyphs.
#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"
#include "ui_test_support.h"

using namespace engine::ui;
using engine::Color;

namespace {
// Width in the default font. With `rich` off, tags are measured as ordinary text.
float Width(std::string_view text, float size = 20, bool rich = true) {
  return MeasureText(text, Font::Default().get(), size, rich).x;
}
}  // namespace

TEST(UIText, Utf8IsCutByCodePointsNeverInsideACharacter) {
  const std::string text = "Привет, мир €!";  // Cyrillic (2 bytes), euro (3 bytes)
  // Six letters, comma, space, three letters, space, euro and exclamation mark make 14 code
  // points, although the string is 25 bytes long.
  EXPECT_EQ(Utf8Length(text), 14u);
  EXPECT_EQ(Utf8Prefix(text, 3), "При");
  EXPECT_EQ(Utf8Prefix(text, 13), "Привет, мир €");
  EXPECT_EQ(Utf8Prefix(text, 100), text);
  // The typewriter's every step is whole characters.
  for (size_t i = 0; i <= Utf8Length(text); ++i) {
    const std::string shown = Utf8Prefix(text, i);
    EXPECT_EQ(Utf8Length(shown), i);
    // A prefix cut inside a character would decode to a replacement character. The source text
    // holds none, so finding one here means a bad cut.
    EXPECT_EQ(DecodeUtf8(shown).find(kReplacementCharacter), std::u32string::npos) << i;
  }
  EXPECT_EQ(EncodeUtf8(DecodeUtf8(text)), text);
}

TEST(UIText, MalformedUtf8ShowsReplacementCharactersAndKeepsTheRest) {
  struct Case {
    std::string bytes;
    std::u32string decoded;
  };
  // Each rejected byte yields its own replacement character: the overlong pair gives two and the
  // surrogate's three bytes give three, after which the x is still read. The last row is a valid
  // four-byte character, which must come through whole. The first literal is split because b is a
  // hex digit and would otherwise join the \xFF escape.
  const Case cases[] = {
      {"a\xFF" "b", U"a\uFFFDb"},          // not a lead byte
      {"\xD0", U"\uFFFD"},                 // cut in half
      {"\xC0\xAF", U"\uFFFD\uFFFD"},       // overlong '/'
      {"\xED\xA0\x80x", U"\uFFFD\uFFFD\uFFFDx"},  // a surrogate
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded) << c.bytes;
}

TEST(UIText, ColourMarkupColoursItsCharactersAndIsNotShown) {
  const Color base{1, 1, 1, 0.5f};
  StyledText s = ParseMarkup("Hunger: <color=#FFA500>Hungry</color>!", base);
  EXPECT_EQ(EncodeUtf8(s.chars), "Hunger: Hungry!");
  // Colours run parallel to the visible characters, so the indices below count shown text and not
  // markup.
  ASSERT_EQ(s.colors.size(), s.chars.size());
  EXPECT_EQ(s.colors[0], base);
  // "Hunger: " takes indices 0 to 7, so 8 is the first coloured letter.
  EXPECT_EQ(s.colors[8].r, 1.0f);
  EXPECT_NEAR(s.colors[8].g, 165 / 255.0f, 1e-5f);
  EXPECT_EQ(s.colors[8].a, 0.5f);  // the label's alpha still applies
  EXPECT_EQ(s.colors.back(), base);

  // Nested, eight-digit and named colours; a stray or broken tag is shown as written.
  s = ParseMarkup("<color=#00FF00>a<color=#0000FF80>b</color>c</color></color><color=red>d<color=#GG0000>e", Color::White());
  // The two matched pairs vanish. The third closing tag has nothing left to close, and GG is not
  // hexadecimal, so both stay as text.
  EXPECT_EQ(EncodeUtf8(s.chars), "abc</color>d<color=#GG0000>e");
  EXPECT_EQ(s.colors[0], (Color{0, 1, 0, 1}));
  EXPECT_NEAR(s.colors[1].a, 128 / 255.0f, 1e-5f);
  EXPECT_EQ(s.colors[2], (Color{0, 1, 0, 1}));
  // Indices 3 to 10 are the eight characters of the stray closing tag, drawn in the base colour;
  // the d after it is index 11.
  EXPECT_EQ(s.colors[3], Color::White());
  EXPECT_EQ(s.colors[11], (Color{1, 0, 0, 1}));
  EXPECT_EQ(StripMarkup("<color=>x</color>"), "<color=>x</color>");
  // Markup off: tags are text.
  EXPECT_EQ(EncodeUtf8(ParseMarkup("<color=#FF0000>x</color>", Color::White(), false).chars), "<color=#FF0000>x</color>");
}

TEST(UIText, MeasurementScalesWithSizeAndIgnoresMarkup) {
  // Stops here if the font has no face, since the line height below is read through that pointer.
  ASSERT_NE(Font::Default()->face(), nullptr) << "the default font is missing: " << Font::kDefaultFontFile;
  const float hello = Width("Hello");
  EXPECT_GT(hello, 20);
  EXPECT_NEAR(Width("Hello", 40), 2 * hello, 1e-3f);
  EXPECT_NEAR(Width("<color=#FF0000>Hel</color>lo"), hello, 1e-4f);
  EXPECT_GT(Width("<color=#FF0000>Hel</color>lo", 20, false), hello);
  // Kerning pulls some pairs together.
  EXPECT_LT(Width("AV"), Width("A") + Width("V"));
  EXPECT_GT(Width("Привет"), 0);
  // Height: one line per line break.
  const glm::vec2 two = MeasureText("a\nb", nullptr, 20);
  // The measurement was given a null font, so this also checks that null means the default font.
  EXPECT_NEAR(two.y, 2 * Font::Default()->face()->LineHeight(20), 1e-4f);
}

TEST(UIText, LinesBreakAtSpacesAndLongWordsAreCut) {
  TextSettings s;
  s.size = 20;
  const float hello = Width("Hello"), world = Width("world"), both = Width("Hello world");
  // One unit too narrow for both words, which forces the break at the space.
  s.extents = {both - 1, 1000};
  TextLayoutResult r = LayoutText("Hello world", s);
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_NEAR(r.lines[0].width, hello, 1e-3f);  // the space at the break is not counted
  EXPECT_NEAR(r.lines[1].width, world, 1e-3f);
  // Spaces produce no glyph entry: "Hello" fills 0 to 4, so the w is entry 5 and not 6.
  EXPECT_EQ(r.glyphs[5].cp, U'w');
  EXPECT_EQ(r.glyphs[5].line, 1);
  EXPECT_EQ(r.glyphs[5].pen.x, 0.0f);
  // Pen y grows upwards, so the second line lies one line height lower, at a smaller y.
  EXPECT_NEAR(r.glyphs[5].pen.y - r.glyphs[0].pen.y, -r.line_height, 1e-4f);

  // Room for three letters and half a unit more. With no space to break at, the word itself is
  // cut.
  s.extents = {Width("Hel") + 0.5f, 1000};
  r = LayoutText("Hello", s);
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.glyphs[3].line, 1);  // "Hel" / "lo"

  s.wrap = false;
  EXPECT_EQ(LayoutText("Hello world", s).lines.size(), 1u);

  // Truncation keeps the lines that fit (at least the first).
  s.wrap = true;
  s.truncate = true;
  // One and a half line heights hold one whole line, so the second is dropped.
  s.extents = {both - 1, r.line_height * 1.5f};
  EXPECT_EQ(LayoutText("Hello world", s).lines.size(), 1u);
  // Not even one line fits in this height, yet the first is kept.
  s.extents.y = 1;
  EXPECT_EQ(LayoutText("Hello world", s).lines.size(), 1u);
}

TEST(UIText, AlignmentPlacesLinesInTheRectangle) {
  TextSettings s;
  s.size = 20;
  s.extents = {300, 100};
  const float w = Width("Hi");
  struct Case {
    TextAnchor anchor;
    float x;
    float top;  // of the block, from the rectangle's top (negative is down)
  };
  const float block = Font::Default()->face()->LineHeight(20);
  // Leftover space is 300 - w across and 100 - block down. Centring takes half of each and the
  // lower right corner takes all of it; a block 24 high would start at -38 when centred.
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0},
      {TextAnchor::MiddleCenter, (300 - w) / 2, -(100 - block) / 2},
      {TextAnchor::LowerRight, 300 - w, -(100 - block)},
  };
  for (const Case& c : cases) {
    s.alignment = c.anchor;
    TextLayoutResult r = LayoutText("Hi", s);
    EXPECT_NEAR(r.glyphs[0].pen.x, c.x, 1e-3f) << int(c.anchor);
    // The baseline lies one ascent below the top of the line, hence the subtraction from the
    // block's top.
    EXPECT_NEAR(r.lines[0].baseline, c.top - Font::Default()->face()->Ascent(20), 1e-3f) << int(c.anchor);
  }
}

TEST(UIText, LabelsReadBackAndReportTheirPreferredSize) {
  ui_test::UIScene scene;
  engine::GameObject* o = scene.Add("Label", nullptr, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {120, 40}});
  auto* label = o->AddComponent<Text>();
  label->font_size = 20;
  label->text = "Thirst: <color=#FF0000>Dies</color>";
  // No frame has been stepped: the shown text and preferred size are available straight after the
  // fields are set.
  EXPECT_EQ(label->shownText(), "Thirst: Dies");
  EXPECT_NEAR(label->preferredSize().x, Width("Thirst: Dies"), 1e-3f);
  label->SetFont("NoSuchFont");  // falls back, with a warning
  EXPECT_EQ(label->font, Font::Default());
}

TEST(UIText, GlyphAtlasHoldsLatinCyrillicPunctuationAndTheEuro) {
  FontFace* face = Font::Default()->face();
  ASSERT_NE(face, nullptr);
  GlyphAtlas& atlas = GlyphAtlas::Instance();
  const AtlasGlyph& a = atlas.Get(*face, face->GlyphIndex(U'Ж'), 24);
  ASSERT_NE(a.page, nullptr);
  EXPECT_GT(a.width, 8);
  EXPECT_LT(a.uv_min.x, a.uv_max.x);
  for (char32_t cp : {U'A', U'é', U'Я', U'ё', U'\u2010', U'\u2026', U'\u205E', U'\u20AC', U'\u201C'}) {
    ASSERT_TRUE(face->HasGlyph(cp)) << uint32_t(cp);
    // This test never calls Get for these characters, so they have to be in the atlas at this size
    // already.
    EXPECT_TRUE(atlas.Contains(*face, face->GlyphIndex(cp), 24)) << uint32_t(cp);
  }
  // The glyph's coverage is in the page's alpha.
  const auto& px = a.page->pixels();
  int covered = 0;
  // Texture coordinates are fractions of the page, so multiplying by the page size gives the
  // glyph's first texel.
  const int x0 = int(a.uv_min.x * GlyphAtlas::kPageSize), y0 = int(a.uv_min.y * GlyphAtlas::kPageSize);
  // Four bytes per texel, alpha last; a texel counts as covered when its alpha is above 128.
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) covered += px[(size_t(y0 + y) * GlyphAtlas::kPageSize + x0 + x) * 4 + 3] > 128;
  // Strokes fill only part of the glyph's box, so an eighth of it is enough to prove that
  // something was drawn.
  EXPECT_GT(covered, a.width * a.height / 8);
}

TEST(UIText, LabelMeshPlacesOneQuadPerVisibleGlyphInsideTheLine) {
  ui_test::UIScene scene;
  engine::GameObject* o = scene.Add("Label", nullptr, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 60}});
  auto* label = o->AddComponent<Text>();
  label->font_size = 30;
  label->text = "Да, <color=#00FF00>ok</color>";
  scene.Step();
  auto lists = scene.ui->BuildDrawLists();
  // Six characters are shown but the space gets no quad, which also makes the green o quad 3
  // below.
  ASSERT_EQ(lists[0].quads.size(), 5u);  // Д а , o k
  for (const auto& q : lists[0].quads) {
    EXPECT_GE(q.pos[0].x, 99.0f);
    EXPECT_LE(q.pos[2].y, 160.5f);
    // The label's top edge is at y = 160, so no quad may reach below 160 - 39 = 121. This keeps
    // the text on the first line.
    EXPECT_GE(q.pos[0].y, 100.0f + 60 - 30 * 1.3f);
  }
  EXPECT_EQ(lists[0].quads[3].color[0], (engine::Color{0, 1, 0, 1}));
}
