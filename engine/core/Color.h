#pragma once
// Linear RGBA colour, components 0..1. Content writes it as "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)].
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }

  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  bool operator==(const Color&) const = default;

  // "#RGB" is not accepted: only six or eight hex digits after '#'.
  static std::optional<Color> FromHex(std::string_view text);
  std::string ToHex(bool with_alpha = false) const;
  static Color Lerp(const Color& a, const Color& b, float t);
};

}  // namespace engine
