/*
 * Splits label text into code points and a parallel list of colours. ParseMarkup walks the text
 * once with a stack of open colours, and asks ParseOpenTag what a tag means. StripMarkup runs the
 * same parse and drops the colours, so both agree on which characters are shown.
 */
#include "engine/ui/RichText.h"

#include <optional>

#include "engine/ui/Utf8.h"

namespace engine::ui {
namespace {

std::optional<Color> NamedColor(std::string_view name) {
  struct Named {
    const char* name;
    Color color;
  };
  static const Named kNames[] = {
      {"white", {1, 1, 1, 1}},   {"black", {0, 0, 0, 1}},      {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}}, {"lime", {0, 1, 0, 1}},       {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 1, 0, 1}},  {"orange", {1, 0.647f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},  {"magenta", {1, 0, 1, 1}},
  };
  // The match is case-sensitive: "Red" is no colour, so its tag is shown as written.
  for (const auto& n : kNames)
    if (name == n.name) return n.color;
  return std::nullopt;
}

// `tag` is what lies between '<' and '>'.
std::optional<Color> ParseOpenTag(std::string_view tag) {
  constexpr std::string_view kPrefix = "color=";
  if (tag.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  std::string_view value = tag.substr(kPrefix.size());
  // Two characters at least, so that a lone quote is not taken for a pair. Unmatched quotes stay
  // in the value and make the name lookup fail.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  if (value.empty()) return std::nullopt;
  if (value.front() == '#') return Color::FromHex(value);
  return NamedColor(value);
}

}  // namespace

StyledText ParseMarkup(std::string_view text, const Color& base, bool rich) {
  StyledText out;
  out.chars.reserve(text.size());
  out.colors.reserve(text.size());
  std::vector<Color> stack{base};
  size_t pos = 0;
  while (pos < text.size()) {
    if (rich && text[pos] == '<') {
      const size_t close = text.find('>', pos + 1);
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(pos + 1, close - pos - 1);
        // The base colour at the bottom is never popped, which keeps stack.back() valid.
        if (tag == "/color" && stack.size() > 1) {
          stack.pop_back();
          pos = close + 1;
          continue;
        }
        if (auto c = ParseOpenTag(tag)) {
          // Multiplied by the base alpha, not by the enclosing tag's, so nesting does not fade a
          // word twice.
          stack.push_back({c->r, c->g, c->b, c->a * base.a});
          pos = close + 1;
          continue;
        }
      }
    }
    // DecodeUtf8At has to move `pos` past the character; nothing else advances it on this path.
    out.chars.push_back(DecodeUtf8At(text, pos));
    out.colors.push_back(stack.back());
  }
  return out;
}

std::string StripMarkup(std::string_view text) { return EncodeUtf8(ParseMarkup(text, Color::White()).chars); }

}  // namespace engine::ui
