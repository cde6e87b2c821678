#pragma once
// A font as content refers to it: an asset (assets/fonts/<name>.json, {"@type": "Font",
// "file": "fonts/Title.ttf"}) or a bare TrueType file under content/fonts/. Characters the face
// lacks are taken from the default face, which covers Latin and Cyrillic.
#include <memory>
#include <string>

#include "engine/content/Asset.h"
#include "engine/ui/FontFace.h"

namespace engine::ui {

class Font : public Asset {
 public:
  static constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // A TrueType file under content/; empty for the default face.
  std::string file;

  // Read on first use; the default face when the file cannot be read (logged once). May be
  // nullptr only when the default face itself is missing.
  FontFace* face();
  // The face that draws `cp` and its glyph there: this font's, else the default face's, else
  // this font's missing-glyph box (glyph 0).
  struct Resolved {
    FontFace* face = nullptr;
    int glyph = 0;
  };
  Resolved Resolve(char32_t cp);

  static std::shared_ptr<Font> Default();
  // "Title" -> assets/fonts/Title.json, else content/fonts/Title.ttf, else the default (logged).
  static std::shared_ptr<Font> ByName(const std::string& name);

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Asset::Describe(t);
    t.Field("file", &Font::file);
  }

 private:
  std::shared_ptr<FontFace> face_;
  bool tried_ = false;
};

}  // namespace engine::ui
