#pragma once
// A text label: UTF-8 text in a TrueType font, laid out in its rectangle. With rich_text the
// colour markup <color=#RRGGBB>…</color> is read; without it the text shows as written.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class Font;

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
 public:
  std::string text;
  std::shared_ptr<Font> font;  // none: the default font
  float font_size = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool rich_text = true;
  HorizontalWrapMode horizontal_overflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode vertical_overflow = VerticalWrapMode::Truncate;
  float line_spacing = 1;

  Text() { raycast_target = false; }

  void SetText(const std::string& value) { text = value; }
  // Sets the font by name (assets/fonts/<name> or fonts/<name>.ttf).
  void SetFont(const std::string& name);
  // What the player reads: the text without markup.
  std::string shownText() const;

  TextSettings Settings() const;
  TextLayoutResult Layout() const;
  // The size the text wants: its widest line unbroken, and the height of its lines broken at the
  // current width (when wrapping).
  glm::vec2 preferredSize() const;

  void BuildMesh(UIMesh& mesh, float pixels_per_unit) override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Graphic::Describe(t);
    t.Field("text", &Text::text);
    t.Field("font", &Text::font);
    t.Field("font_size", &Text::font_size);
    t.Field("alignment", &Text::alignment);
    t.Field("rich_text", &Text::rich_text);
    t.Field("horizontal_overflow", &Text::horizontal_overflow);
    t.Field("vertical_overflow", &Text::vertical_overflow);
    t.Field("line_spacing", &Text::line_spacing);
    t.Method("SetText", &Text::SetText);
  }
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::HorizontalWrapMode> {
  using T = engine::ui::HorizontalWrapMode;
  static constexpr std::pair<const char*, T> values[] = {{"Wrap", T::Wrap}, {"Overflow", T::Overflow}};
};
template <>
struct engine::EnumNames<engine::ui::VerticalWrapMode> {
  using T = engine::ui::VerticalWrapMode;
  static constexpr std::pair<const char*, T> values[] = {{"Truncate", T::Truncate}, {"Overflow", T::Overflow}};
};
