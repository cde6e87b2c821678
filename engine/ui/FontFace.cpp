/*
 * Wraps stb_truetype behind a face that owns its file bytes. Loading goes through FromBytes, which
 * parses the header and keeps the vertical metrics in font units. Measuring and rasterizing then
 * multiply by Scale(size), so one face serves every size, and glyph indices and advances are
 * cached as they are asked for.
 */
#include "engine/ui/FontFace.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine::ui {

struct FontFace::Impl {
  std::string bytes;  // stb_truetype reads from it for the face's whole life
  stbtt_fontinfo info{};
};

namespace {
std::atomic<int> next_face_id{1};
}

std::shared_ptr<FontFace> FontFace::FromFile(const std::string& path) {
  auto bytes = ReadFile(path);
  if (!bytes) {
    Log::Error("Font file not found: " + path);
    return nullptr;
  }
  return FromBytes(std::move(*bytes), path);
}

std::shared_ptr<FontFace> FontFace::FromBytes(std::string bytes, std::string name) {
  std::shared_ptr<FontFace> face(new FontFace());
  face->impl_ = std::make_unique<Impl>();
  face->impl_->bytes = std::move(bytes);
  // Taken only after the bytes have reached their final place: stb_truetype keeps this raw
  // pointer, and moving a short string can relocate its characters.
  const auto* data = reinterpret_cast<const unsigned char*>(face->impl_->bytes.data());
  // stb_truetype is given no length to check against, so data too short for the 12-byte font
  // header is turned away first.
  const int offset = face->impl_->bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&face->impl_->info, data, offset)) {
    Log::Error("Not a TrueType font: " + name);
    return nullptr;
  }
  face->name_ = std::move(name);
  face->id_ = next_face_id++;
  stbtt_GetFontVMetrics(&face->impl_->info, &face->ascent_, &face->descent_, &face->line_gap_);
  // With 2048 font units to the em this is 1/2048, so an advance of 1024 at size 20 comes to 10.
  face->em_scale_ = stbtt_ScaleForMappingEmToPixels(&face->impl_->info, 1.0f);
  return face;
}

// Defined here because unique_ptr needs the complete Impl to delete it.
FontFace::~FontFace() = default;

int FontFace::GlyphIndex(char32_t cp) const {
  auto it = glyph_cache_.find(cp);
  if (it != glyph_cache_.end()) return it->second;
  // Values past the last Unicode code point count as missing. Misses are cached as 0 like any
  // other result.
  const int glyph = cp > 0x10FFFF ? 0 : stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
  glyph_cache_.emplace(cp, glyph);
  return glyph;
}

float FontFace::Advance(int glyph, float size) const {
  int advance;
  {
      // Cached in font units, so one entry per glyph does for all sizes.
      auto it = advance_cache_.find(glyph);
    if (it != advance_cache_.end()) {
      advance = it->second;
    } else {
      int bearing;
      stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
      advance_cache_.emplace(glyph, advance);
    }
  }
  return advance * Scale(size);
}

float FontFace::Kerning(int left_glyph, int right_glyph, float size) const {
  if (!left_glyph || !right_glyph) return 0;
  return stbtt_GetGlyphKernAdvance(&impl_->info, left_glyph, right_glyph) * Scale(size);
}

GlyphBitmap FontFace::Rasterize(int glyph, float pixel_size) const {
  GlyphBitmap out;
  const float scale = Scale(pixel_size);
  int x0, y0, x1, y1;
  stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
  out.width = std::max(0, x1 - x0);
  out.height = std::max(0, y1 - y0);
  out.offset_x = x0;
  out.offset_y = y0;
  if (out.width == 0 || out.height == 0) return out;
  out.coverage.assign(size_t(out.width) * out.height, 0);
  stbtt_MakeGlyphBitmap(&impl_->info, out.coverage.data(), out.width, out.height, out.width, scale, scale, glyph);
  return out;
}

}  // namespace engine::ui
