#pragma once
// The glyph pictures of every label, packed into shared atlas pages (RGBA8: white with the
// glyph's coverage as alpha, so glyphs and sprites draw with one kind of quad). A face at a pixel
// size gets Latin, Cyrillic, the general punctuation block (U+2010–U+205E) and the euro sign
// when first used; any other character is added when first drawn.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UITexture.h"

namespace engine::ui {

class FontFace;

struct AtlasGlyph {
  UITexture* page = nullptr;  // nullptr for an empty glyph (a space)
  glm::vec2 uv_min{0}, uv_max{0};  // uv_min is the top-left corner
  // In pixels of the rasterized size, from the pen on the baseline, y down.
  int offset_x = 0, offset_y = 0, width = 0, height = 0;
};

class GlyphAtlas {
 public:
  static constexpr int kPageSize = 1024;
  static GlyphAtlas& Instance();

  // The glyph at a pixel size (rounded, 4 to 256), rasterized on first use.
  const AtlasGlyph& Get(FontFace& face, int glyph, int pixel_size);
  bool Contains(const FontFace& face, int glyph, int pixel_size) const;
  static int PixelSize(float size);
  const std::vector<std::shared_ptr<UITexture>>& pages() const { return pages_; }
  // Forgets every glyph and page (tests).
  void Clear();

  // The ranges filled in when a face is first used at a size.
  static const std::vector<std::pair<char32_t, char32_t>>& PrefilledRanges();

 private:
  using Key = std::tuple<int, int, int>;  // face id, pixel size, glyph
  void Prefill(FontFace& face, int pixel_size);
  AtlasGlyph Insert(FontFace& face, int glyph, int pixel_size);

  std::map<Key, AtlasGlyph> glyphs_;
  std::map<std::pair<int, int>, bool> prefilled_;
  std::vector<std::shared_ptr<UITexture>> pages_;
  // Shelf packing on the last page.
  int shelf_x_ = 0, shelf_y_ = 0, shelf_height_ = 0;
};

}  // namespace engine::ui
