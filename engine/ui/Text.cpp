/*
 * Lays out a label's text within its rectangle and adds one textured quad per drawn glyph to the
 * mesh. Settings gathers the fields for Layout, preferredSize and BuildMesh alike, and no layout
 * is kept between calls, so each of them does the full work again.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(Text, "Text");

void Text::SetFont(const std::string& name) { font = Font::ByName(name); }

std::string Text::shownText() const { return rich_text ? StripMarkup(text) : text; }

TextSettings Text::Settings() const {
  TextSettings s;
  s.font = font ? font.get() : Font::Default().get();
  s.size = font_size;
  s.color = DrawColor();
  s.alignment = alignment;
  s.rich = rich_text;
  s.wrap = horizontal_overflow == HorizontalWrapMode::Wrap;
  s.truncate = vertical_overflow == VerticalWrapMode::Truncate;
  s.line_spacing = line_spacing;
  s.extents = rect().size;
  return s;
}

TextLayoutResult Text::Layout() const { return LayoutText(text, Settings()); }

glm::vec2 Text::preferredSize() const {
  TextSettings s = Settings();
  s.truncate = false;
  s.wrap = false;
  const float width = LayoutText(text, s).size.x;
  s.wrap = horizontal_overflow == HorizontalWrapMode::Wrap;
  // An unlimited height leaves nothing to cut, while the width stays the current one, so the
  // second layout gives the height of the wrapped lines.
  s.extents.y = std::numeric_limits<float>::infinity();
  return {width, LayoutText(text, s).size.y};
}

void Text::BuildMesh(UIMesh& mesh, float pixels_per_unit) {
  const Rect r = rect();
  const TextLayoutResult layout = Layout();
  if (layout.glyphs.empty() || font_size <= 0) return;
  const int pixel_size = GlyphAtlas::PixelSize(font_size * pixels_per_unit);
  // Based on the size the atlas returns, not the one asked for, so glyphs keep their size in
  // units: 28 pixels for a font size of 14 gives 0.5.
  const float units_per_pixel = font_size / float(pixel_size);
  const glm::vec2 top_left{r.min.x, r.max().y};
  GlyphAtlas& atlas = GlyphAtlas::Instance();
  for (const LaidOutGlyph& g : layout.glyphs) {
    const AtlasGlyph& a = atlas.Get(*g.face, g.glyph, pixel_size);
    if (!a.page) continue;
    // Snap the pen to whole pixels so glyphs stay crisp.
    const glm::vec2 pen = top_left + g.pen;
    // At 0.5 units per pixel a pen at 10.3 is 20.6 pixels, rounds to 21 and lands on 10.5.
    const glm::vec2 pen_px = glm::round(pen / units_per_pixel);
    // offset_y runs downwards from the baseline to the glyph's top: -10 with a height of 12 puts
    // the bottom edge 2 pixels below the baseline.
    const glm::vec2 min = (pen_px + glm::vec2(a.offset_x, -(a.offset_y + a.height))) * units_per_pixel;
    const glm::vec2 max = min + glm::vec2(a.width, a.height) * units_per_pixel;
    mesh.AddRect(a.page, min, max, a.uv_min, a.uv_max, g.color);
  }
}

}  // namespace engine::ui
