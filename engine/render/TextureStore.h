#pragma once
// The process-wide table behind Textures (QuadBatch.h): pixels in memory plus the graphics
// device's copy, uploaded lazily and again after the device changes.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/QuadBatch.h"

namespace engine {

struct TextureEntry {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // RGBA, top row first
  TextureOptions options;
  std::string name;             // content name for loaded textures
  uint32_t gpu = 0;             // the device's texture name; 0 before upload
  bool dirty = true;            // pixels changed since the last upload
};

class TextureStore {
 public:
  static TextureStore& Get();

  TextureEntry* Find(TextureHandle handle);
  TextureHandle Add(TextureEntry entry);
  void Remove(TextureHandle handle);
  // Device names of removed textures, for the device to delete on its own thread.
  std::vector<uint32_t> TakeReleasedGpuNames();
  // The device went away: every texture uploads again on the next device.
  void ForgetGpu();

  std::map<std::string, TextureHandle> by_name;

 private:
  TextureStore();
  std::map<TextureHandle, TextureEntry> entries_;
  std::vector<uint32_t> released_;
  TextureHandle next_ = 1;
};

}  // namespace engine
