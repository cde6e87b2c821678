#pragma once
// A picture the canvas draws from: a sprite's image file or a glyph atlas page, kept in memory
// as RGBA8 for the renderer to upload. Image files are read when loaded (their size taken from the
// header) and decoded on first draw, so a headless run never decodes pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {

class UITexture {
 public:
  // An empty (transparent) texture of the given size.
  UITexture(std::string name, int width, int height);

  // A 1×1 white texture: images without a sprite draw with it.
  static std::shared_ptr<UITexture> White();
  // A PNG (or any stb_image format) under content/, shared by path; nullptr (logged) when the
  // file is missing or unreadable.
  static std::shared_ptr<UITexture> FromContent(const std::string& path);

  const std::string& name() const { return name_; }
  // Process-wide, never reused: the renderer's key.
  uint64_t id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Row by row from the top; decoded on first call for files.
  const std::vector<uint8_t>& pixels();
  std::vector<uint8_t>& MutablePixels();
  // Bumped on every change of the pixels, so the renderer knows when to upload again.
  uint64_t version() const { return version_; }
  void Touch() { ++version_; }

 private:
  std::string name_;
  uint64_t id_;
  int width_, height_;
  std::string encoded_;  // the file's bytes until they are decoded
  bool undecoded_ = false;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
};

}  // namespace engine::ui
