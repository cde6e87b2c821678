/*
 * Encodes RGBA pixels as an RGB PNG in memory and hands the result to WriteFileAtomic in one
 * piece, and decodes an image file back into RGBA through stb_image.
 */
#include "engine/render/Screenshot.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/platform/Files.h"

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
  // A larger buffer passes and its tail is ignored: a 2 by 2 picture needs 16 bytes.
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
    error = "no pixels";
    return false;
  }
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
  for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) {
    rgb[i * 3] = rgba[i * 4];
    rgb[i * 3 + 1] = rgba[i * 4 + 1];
    rgb[i * 3 + 2] = rgba[i * 4 + 2];
  }
  std::string png;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3) || png.empty()) {
    error = "the image could not be encoded";
    return false;
  }
  bool ok = WriteFileAtomic(path, png);
  if (!ok) error = LastFileError();
  return ok;
}

bool ReadImage(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
  auto bytes = ReadFile(path);
  if (!bytes) return false;
  int n = 0;
  // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count and
  // is not used.
  stbi_uc* p = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()), int(bytes->size()), &width,
                                     &height, &n, 4);
  if (!p) return false;
  // The pixels belong to stb_image, so they are copied before being freed.
  rgba.assign(p, p + size_t(width) * size_t(height) * 4);
  stbi_image_free(p);
  return true;
}

}  // namespace engine
