/*
 * Loads images in two stages: FromContent reads just the header for the size and keeps the encoded
 * bytes, then pixels() expands them to RGBA8. That decode runs at most once per texture, and
 * MutablePixels goes through it too. Textures from the cache and White() are shared, so an edit by
 * one holder shows for all.
 */
#include "engine/ui/UITexture.h"

#include <atomic>
#include <map>
#include <optional>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace engine::ui {
namespace {
std::atomic<uint64_t> next_texture_id{1};
}

UITexture::UITexture(std::string name, int width, int height)
    : name_(std::move(name)), id_(next_texture_id++), width_(std::max(1, width)), height_(std::max(1, height)) {
  // Uses the clamped sizes: 0 by 5 becomes 1 by 5, 20 bytes.
  pixels_.assign(size_t(width_) * height_ * 4, 0);
}

std::shared_ptr<UITexture> UITexture::White() {
  static std::shared_ptr<UITexture> white = [] {
    auto t = std::make_shared<UITexture>("white", 1, 1);
    t->pixels_ = {255, 255, 255, 255};
    return t;
  }();
  return white;
}

std::shared_ptr<UITexture> UITexture::FromContent(const std::string& path) {
  static std::map<std::string, std::shared_ptr<UITexture>> cache;  // by file, so a new content root reads anew
  const std::string file = Content::Root() + "/" + path;
  auto it = cache.find(file);
  if (it != cache.end()) return it->second;
  std::shared_ptr<UITexture> texture;
  int w = 0, h = 0, n = 0;
  std::optional<std::string> bytes = Content::ReadFile(path);
  if (bytes && stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()), static_cast<int>(bytes->size()),
                                     &w, &h, &n)) {
    texture = std::make_shared<UITexture>(path, w, h);
    texture->pixels_.clear();
    texture->encoded_ = std::move(*bytes);
    texture->undecoded_ = true;
  } else {
    Log::Warning("Image \"" + path + "\" not found or unreadable in content");
  }
  // Failures are cached as null too, so later calls return nullptr without reading or warning
  // again.
  cache[file] = texture;
  return texture;
}

const std::vector<uint8_t>& UITexture::pixels() {
  if (undecoded_) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(encoded_.data()),
                                                static_cast<int>(encoded_.size()), &w, &h, &n, 4);
    // Opaque white stays when decoding fails or the size differs, keeping the buffer matched to
    // width_ and height_.
    pixels_.assign(size_t(width_) * height_ * 4, 255);
    if (data && w == width_ && h == height_) pixels_.assign(data, data + size_t(w) * h * 4);
    else Log::Warning("Image \"" + name_ + "\" could not be decoded");
    if (data) stbi_image_free(data);
    // Swapping releases the storage, which clear() may keep.
    std::string().swap(encoded_);
    undecoded_ = false;
    ++version_;
  }
  return pixels_;
}

std::vector<uint8_t>& UITexture::MutablePixels() {
  // Decode first, or a later pixels() would overwrite the caller's edits.
  pixels();
  return pixels_;
}

}  // namespace engine::ui
