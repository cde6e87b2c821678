/*
 * Rasterizes glyphs on demand and packs them into shared texture pages. Get() rounds the size,
 * fills in the common ranges the first time a face meets that size, then looks the glyph up and
 * inserts it if it is still absent. Insert() places glyphs left to right on shelves stacked down
 * the last page, and earlier pages are never revisited.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/ui/FontFace.h"

namespace engine::ui {

GlyphAtlas& GlyphAtlas::Instance() {
  static GlyphAtlas atlas;
  return atlas;
}

const std::vector<std::pair<char32_t, char32_t>>& GlyphAtlas::PrefilledRanges() {
  static const std::vector<std::pair<char32_t, char32_t>> ranges = {
      {0x0020, 0x007E},  // Basic Latin
      {0x00A0, 0x017F},  // Latin-1 and Latin Extended-A
      {0x0400, 0x045F},  // Cyrillic
      {0x2010, 0x205E},  // general punctuation
      {0x20AC, 0x20AC},  // euro sign
      {0xFFFD, 0xFFFD},
  };
  return ranges;
}

int GlyphAtlas::PixelSize(float size) {
  // lround has no usable result for NaN or infinity, so these take the smallest size.
  if (!std::isfinite(size)) return 4;
  return std::clamp(static_cast<int>(std::lround(size)), 4, 256);
}

// Ends the life of every AtlasGlyph reference and page pointer handed out earlier.
void GlyphAtlas::Clear() {
  glyphs_.clear();
  prefilled_.clear();
  pages_.clear();
  shelf_x_ = shelf_y_ = shelf_height_ = 0;
}

bool GlyphAtlas::Contains(const FontFace& face, int glyph, int pixel_size) const {
  return glyphs_.count({face.id(), PixelSize(float(pixel_size)), glyph}) > 0;
}

const AtlasGlyph& GlyphAtlas::Get(FontFace& face, int glyph, int pixel_size) {
  // Rounded as in Contains(), so both build the same key: 300 becomes 256 in each.
  pixel_size = PixelSize(float(pixel_size));
  if (!prefilled_[{face.id(), pixel_size}]) {
    prefilled_[{face.id(), pixel_size}] = true;
    Prefill(face, pixel_size);
  }
  const Key key{face.id(), pixel_size, glyph};
  auto it = glyphs_.find(key);
  if (it == glyphs_.end()) it = glyphs_.emplace(key, Insert(face, glyph, pixel_size)).first;
  // Map entries do not move when others are added, so the reference holds until Clear().
  return it->second;
}

void GlyphAtlas::Prefill(FontFace& face, int pixel_size) {
  for (const auto& [first, last] : PrefilledRanges())
    for (char32_t cp = first; cp <= last; ++cp) {
      const int glyph = face.GlyphIndex(cp);
      if (!glyph) continue;
      const Key key{face.id(), pixel_size, glyph};
      // Several code points can share one glyph; it is packed once.
      if (!glyphs_.count(key)) glyphs_.emplace(key, Insert(face, glyph, pixel_size));
    }
}

AtlasGlyph GlyphAtlas::Insert(FontFace& face, int glyph, int pixel_size) {
  const GlyphBitmap bitmap = face.Rasterize(glyph, float(pixel_size));
  AtlasGlyph out;
  out.offset_x = bitmap.offset_x;
  out.offset_y = bitmap.offset_y;
  out.width = bitmap.width;
  out.height = bitmap.height;
  if (bitmap.width == 0 || bitmap.height == 0) return out;
  // Leaves a one-pixel margin on both sides of the page; a larger glyph is cut off at the right
  // and bottom.
  const int w = std::min(bitmap.width, kPageSize - 2), h = std::min(bitmap.height, kPageSize - 2);
  constexpr int kPad = 1;
  // With shelf_x_ at 1000 and a 30-pixel glyph, 1000 + 30 + 1 exceeds 1024, so a new shelf starts
  // below the tallest glyph of the current one.
  if (pages_.empty() || shelf_x_ + w + kPad > kPageSize) {
    shelf_x_ = kPad;
    shelf_y_ += shelf_height_ + kPad;
    shelf_height_ = 0;
  }
  if (pages_.empty() || shelf_y_ + h + kPad > kPageSize) {
    pages_.push_back(std::make_shared<UITexture>(format("glyphs {0}", pages_.size()), kPageSize, kPageSize));
    auto& px = pages_.back()->MutablePixels();
    for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;  // white, alpha 0
    shelf_x_ = shelf_y_ = kPad;
    shelf_height_ = 0;
  }
  UITexture& page = *pages_.back();
  auto& px = page.MutablePixels();
  // Rows are stepped by the bitmap's full width, not the clipped w, or a cut glyph would come out
  // skewed.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[(size_t(shelf_y_ + y) * kPageSize + shelf_x_ + x) * 4 + 3] = bitmap.coverage[size_t(y) * bitmap.width + x];
  page.Touch();
  out.page = &page;
  out.uv_min = {float(shelf_x_) / kPageSize, float(shelf_y_) / kPageSize};
  out.uv_max = {float(shelf_x_ + w) / kPageSize, float(shelf_y_ + h) / kPageSize};
  // The clipped size replaces the rasterized one so that the quad matches its UVs.
  out.width = w;
  out.height = h;
  shelf_x_ += w + kPad;
  shelf_height_ = std::max(shelf_height_, h);
  return out;
}

}  // namespace engine::ui
