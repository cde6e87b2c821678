/*
 * Turns text into placed glyphs in three passes: each character gets its face, advance and
 * kerning, the characters are broken into lines, and the lines that are kept get aligned and
 * emitted. Positions are relative to the rectangle's top-left corner with y up, so later lines
 * have lower y. MeasureText uses the same layout, so it agrees with what is drawn.
 */
#include "engine/ui/TextLayout.h"

#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

namespace engine::ui {
namespace {

// Spaces may hang over the end of a line and produce no glyph. U+00A0 and U+3000 count as spaces
// here but are not break points below.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x00A0 || c == 0x3000; }
bool IsBreakAfter(char32_t c) { return c == ' ' || c == '\t' || c == '-' || c == 0x2010 || c == 0x2013 || c == 0x2014; }

struct Shaped {
  char32_t cp;
  Font::Resolved resolved;
  float advance;
  float kern;  // with the previous character, when both are on one line
  Color color;
};

}  // namespace

TextLayoutResult LayoutText(std::string_view text, const TextSettings& s) {
  TextLayoutResult out;
  Font* font = s.font ? s.font : Font::Default().get();
  FontFace* main_face = font->face();
  if (!main_face) return out;
  const float size = std::max(0.0f, s.size);
  out.line_height = main_face->LineHeight(size) * s.line_spacing;
  const float ascent = main_face->Ascent(size);

  const StyledText styled = ParseMarkup(text, s.color, s.rich);

  // Shape, then break into lines of character ranges.
  std::vector<Shaped> chars;
  chars.reserve(styled.chars.size());
  Font::Resolved prev{};
  for (size_t i = 0; i < styled.chars.size(); ++i) {
    const char32_t cp = styled.chars[i] == '\t' ? U' ' : styled.chars[i];
    Shaped sh{cp, {}, 0, 0, styled.colors[i]};
    if (cp != '\n' && cp != '\r') {
      sh.resolved = font->Resolve(cp);
      if (sh.resolved.face) {
        sh.advance = sh.resolved.face->Advance(sh.resolved.glyph, size);
        // Kerning applies only within one face. A line break leaves `prev` without a face, so no
        // pair forms across it.
        if (prev.face == sh.resolved.face) sh.kern = sh.resolved.face->Kerning(prev.glyph, sh.resolved.glyph, size);
      }
    }
    prev = sh.resolved;
    chars.push_back(sh);
  }

  struct Range {
    size_t begin, end;  // [begin, end) of chars, line break excluded
  };
  std::vector<Range> ranges;
  const float max_width = s.wrap ? s.extents.x : std::numeric_limits<float>::infinity();
  size_t line_start = 0;
  float width = 0;
  size_t last_break = std::string::npos;  // index after which the line may break
  for (size_t i = 0; i < chars.size(); ++i) {
    const Shaped& c = chars[i];
    // Skipped, so "\r\n" breaks a line just once.
    if (c.cp == '\r') continue;
    if (c.cp == '\n') {
      ranges.push_back({line_start, i});
      line_start = i + 1;
      width = 0;
      last_break = std::string::npos;
      continue;
    }
    const float step = c.advance + (i > line_start ? c.kern : 0);
    // The small allowance keeps float rounding from wrapping text in a box exactly as wide as it
    // is.
    const bool fits = width + step <= max_width + 0.001f;
    // A space never starts a wrapped line, and i > line_start leaves at least one character on
    // each, however narrow the box.
    if (!fits && !IsSpace(c.cp) && i > line_start) {
      if (last_break != std::string::npos && last_break >= line_start) {
        ranges.push_back({line_start, last_break + 1});
        line_start = last_break + 1;
      } else {
        ranges.push_back({line_start, i});  // a word wider than the line is cut
        line_start = i;
      }
      last_break = std::string::npos;
      width = 0;
      // Measures again what moved down to the new line. With a width of 50 and 10 per character,
      // "abc defg" overflows at 'e': the line breaks after the space, and 'd' is carried over with
      // width 10.
      for (size_t k = line_start; k < i; ++k) width += chars[k].advance + (k > line_start ? chars[k].kern : 0);
    }
    // Worked out afresh rather than taken from `step`, because a break may have made this
    // character the first on its line, where kerning does not count.
    width += c.advance + (i > line_start ? c.kern : 0);
    if (IsBreakAfter(c.cp)) last_break = i;
  }
  // Added even when empty, so empty text still has one line and its height, and a final '\n' adds
  // a blank line.
  ranges.push_back({line_start, chars.size()});

  size_t line_count = ranges.size();
  if (s.truncate && std::isfinite(s.extents.y) && out.line_height > 0) {
    // Only whole lines count: a height of 50 with lines of 16 keeps 3. One line stays even if none
    // fits.
    const size_t fit = static_cast<size_t>(std::floor((s.extents.y + 0.001f) / out.line_height));
    line_count = std::max<size_t>(1, std::min(line_count, fit));
  }

  const float block_height = out.line_height * line_count;
  float top = 0;
  // Relies on TextAnchor's values running row by row, three to a row: 5 gives column 2 and row 1,
  // right-aligned and vertically centred.
  const int column = static_cast<int>(s.alignment) % 3;
  const int row = static_cast<int>(s.alignment) / 3;
  if (std::isfinite(s.extents.y)) {
    // For a box 100 high and a block of 40, the middle starts at -30 and the bottom at -60. A
    // block taller than the box starts above its top edge.
    if (row == 1) top = -(s.extents.y - block_height) * 0.5f;
    else if (row == 2) top = -(s.extents.y - block_height);
  }
  for (size_t l = 0; l < line_count; ++l) {
    const Range r = ranges[l];
    // Trailing spaces are left out of the width, so they do not shift centred or right-aligned
    // lines.
    size_t visible_end = r.end;
    while (visible_end > r.begin && (IsSpace(chars[visible_end - 1].cp) || chars[visible_end - 1].cp == '\r')) --visible_end;
    TextLine line;
    for (size_t k = r.begin; k < visible_end; ++k) line.width += chars[k].advance + (k > r.begin ? chars[k].kern : 0);
    line.baseline = top - ascent - out.line_height * l;
    float x = 0;
    if (std::isfinite(s.extents.x)) {
      if (column == 1) x = (s.extents.x - line.width) * 0.5f;
      else if (column == 2) x = s.extents.x - line.width;
    }
    for (size_t k = r.begin; k < r.end; ++k) {
      const Shaped& c = chars[k];
      if (c.cp == '\r') continue;
      if (k > r.begin) x += c.kern;
      if (!IsSpace(c.cp) && c.resolved.face)
        out.glyphs.push_back({c.cp, c.resolved.face, c.resolved.glyph, {x, line.baseline}, c.advance, c.color, int(l)});
      x += c.advance;
    }
    out.size.x = std::max(out.size.x, line.width);
    out.lines.push_back(line);
  }
  out.size.y = block_height;
  return out;
}

glm::vec2 MeasureText(std::string_view text, Font* font, float size, bool rich, float max_width) {
  TextSettings s;
  s.font = font;
  s.size = size;
  s.rich = rich;
  // An infinite max_width turns wrapping off, and the infinite height below rules out truncation.
  s.wrap = std::isfinite(max_width);
  s.extents = {max_width, std::numeric_limits<float>::infinity()};
  return LayoutText(text, s).size;
}

}  // namespace engine::ui
