#pragma once
// One TrueType face, read with stb_truetype: metrics for measuring text (no GPU needed) and glyph
// bitmaps for the atlas. Sizes are in em: a face at size 20 has an em of 20 units.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::ui {

struct GlyphBitmap {
  int width = 0, height = 0;
  // Offset of the bitmap's top-left corner from the pen on the baseline, in pixels, y down.
  int offset_x = 0, offset_y = 0;
  std::vector<uint8_t> coverage;  // width × height, row by row from the top
};

class FontFace {
 public:
  // nullptr (logged) when the file is missing or is no TrueType font.
  static std::shared_ptr<FontFace> FromFile(const std::string& path);
  static std::shared_ptr<FontFace> FromBytes(std::string bytes, std::string name);
  ~FontFace();

  const std::string& name() const { return name_; }
  // A process-wide number, for atlas keys.
  int id() const { return id_; }

  // 0 when the face has no glyph for the code point.
  int GlyphIndex(char32_t cp) const;
  bool HasGlyph(char32_t cp) const { return GlyphIndex(cp) != 0; }

  // In units of the given em size; ascent up (positive), descent down (negative).
  float Ascent(float size) const { return ascent_ * Scale(size); }
  float Descent(float size) const { return descent_ * Scale(size); }
  // Baseline to baseline.
  float LineHeight(float size) const { return (ascent_ - descent_ + line_gap_) * Scale(size); }
  float Advance(int glyph, float size) const;
  float Kerning(int left_glyph, int right_glyph, float size) const;

  GlyphBitmap Rasterize(int glyph, float pixel_size) const;

 private:
  FontFace() = default;
  float Scale(float size) const { return size * em_scale_; }

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string name_;
  int id_ = 0;
  int ascent_ = 0, descent_ = 0, line_gap_ = 0;
  float em_scale_ = 0;  // pixels per font unit at size 1
  mutable std::unordered_map<char32_t, int> glyph_cache_;
  mutable std::unordered_map<int, int> advance_cache_;
};

}  // namespace engine::ui
