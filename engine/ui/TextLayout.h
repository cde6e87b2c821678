#pragma once
// Shaping of a label without any GPU: markup, line breaking, alignment and measurement. Glyph
// positions are in canvas units from the top-left corner of the label's rectangle, x right, y up
// (so every line sits at a negative y).
#include <limits>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Reflection.h"

namespace engine::ui {

class Font;
class FontFace;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextSettings {
  Font* font = nullptr;  // nullptr: the default font
  float size = 14;       // em, canvas units
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool rich = true;            // colour markup
  bool wrap = true;            // break lines at the rectangle's width
  bool truncate = false;       // drop the lines below the rectangle's bottom (the first one stays)
  float line_spacing = 1;      // times the font's line height
  glm::vec2 extents{std::numeric_limits<float>::infinity()};  // the rectangle's size
};

struct LaidOutGlyph {
  char32_t cp = 0;
  FontFace* face = nullptr;
  int glyph = 0;
  glm::vec2 pen{0};  // on the baseline
  float advance = 0;
  Color color;
  int line = 0;
};

struct TextLine {
  float width = 0;     // without trailing spaces
  float baseline = 0;  // y of the baseline
};

struct TextLayoutResult {
  std::vector<LaidOutGlyph> glyphs;  // visible characters only (no spaces or line breaks)
  std::vector<TextLine> lines;
  float line_height = 0;
  // The width of the widest line and the height of all lines.
  glm::vec2 size{0};
};

TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings);
// The size the text takes unbroken (or broken at `max_width`).
glm::vec2 MeasureText(std::string_view text, Font* font, float size, bool rich = true,
                      float max_width = std::numeric_limits<float>::infinity());

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::TextAnchor> {
  using A = engine::ui::TextAnchor;
  static constexpr std::pair<const char*, A> values[] = {
      {"UpperLeft", A::UpperLeft},     {"UpperCenter", A::UpperCenter}, {"UpperRight", A::UpperRight},
      {"MiddleLeft", A::MiddleLeft},   {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
      {"LowerLeft", A::LowerLeft},     {"LowerCenter", A::LowerCenter}, {"LowerRight", A::LowerRight}};
};
