/*
 * Turns font names into shared Font objects, and characters into a face and glyph index. A Font
 * starts as little more than a file name; the first face() or Resolve() call loads the TrueType
 * data and settles on the default face if that fails.
 */
#include "engine/ui/Font.h"

#include <map>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(Font, "Font");

namespace {
std::shared_ptr<FontFace> DefaultFace() {
  // A failed load is kept as well, so a missing default file is not tried again.
  static std::shared_ptr<FontFace> face = FontFace::FromFile(Font::kDefaultFontFile);
  return face;
}
}  // namespace

FontFace* Font::face() {
  if (!tried_) {
    // Set before the read, so a bad file is tried and logged once rather than per character.
    // Changing `file` after this has no effect.
    tried_ = true;
    if (!file.empty()) {
      if (auto bytes = Content::ReadFile(file)) face_ = FontFace::FromBytes(std::move(*bytes), file);
      else Log::Warning("Font file \"" + file + "\" not found in content; using the default font");
    }
    if (!face_) face_ = DefaultFace();
  }
  return face_.get();
}

Font::Resolved Font::Resolve(char32_t cp) {
  FontFace* own = face();
  if (!own) return {};
  if (int g = own->GlyphIndex(cp)) return {own, g};
  if (FontFace* fallback = DefaultFace().get(); fallback && fallback != own)
    if (int g = fallback->GlyphIndex(cp)) return {fallback, g};
  return {own, 0};
}

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font = [] {
    auto f = std::make_shared<Font>();
    TypeRegistry::Stamp(*f, TypeRegistry::Of<Font>());
    return f;
  }();
  return font;
}

std::shared_ptr<Font> Font::ByName(const std::string& name) {
  static std::map<std::string, std::shared_ptr<Font>> cache;
  if (name.empty() || name == "Default") return Default();
  const std::string key = Content::Root() + "|" + name;  // a new content root reads anew
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  std::shared_ptr<Font> font;
  if (FileExists(Content::Root() + "/assets/fonts/" + name + ".json")) font = Content::Load<Font>("fonts/" + name);
  if (!font && FileExists(Content::Root() + "/fonts/" + name + ".ttf")) {
    font = std::make_shared<Font>();
    TypeRegistry::Stamp(*font, TypeRegistry::Of<Font>());
    font->file = "fonts/" + name + ".ttf";
  }
  if (!font) {
    Log::Warning("Unknown font \"" + name + "\"; using the default font");
    font = Default();
  }
  // The default font is cached under an unknown name too: the warning comes once per content root,
  // and a file added later goes unnoticed.
  cache[key] = font;
  return font;
}

}  // namespace engine::ui
