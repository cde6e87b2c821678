/*
 * Collects 2D quads and triangles into a vertex list with draw commands, and keeps the textures
 * they refer to by handle. The drawing methods all end in Append, which fills a pending frame;
 * Flush hands that frame out and starts an empty one. The Textures functions work on one shared
 * TextureStore that holds pixels in memory, flags changed ones as dirty and queues the GPU names
 * of removed textures for collection. Loads are remembered by name, and failures resolve to the
 * white texture.
 */
#include "engine/render/QuadBatch.h"

#include <algorithm>

#include <stb_image.h>

#include "engine/content/Content.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureStore.h"

namespace engine {

// ---------------------------------------------------------------- rectangles

bool PixelRect::Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }

PixelRect PixelRect::Intersect(const PixelRect& o) const {
  float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// ---------------------------------------------------------------- quad batch

QuadBatch& QuadBatch::Of(World& world) {
  if (auto* r = world.GetSystem<RenderSystem>()) return r->quads();
  // A world without a renderer (never in practice): a batch nobody draws.
  static QuadBatch orphan;
  return orphan;
}

QuadBatch& QuadBatch::Current() { return Of(World::Current()); }

void QuadBatch::Frame::Clear() {
  vertices.clear();
  commands.clear();
  submissions = 0;
}

void QuadBatch::Append(TextureHandle texture, const std::optional<PixelRect>& clip, const QuadVertex* v, size_t count) {
  // Counted before the early returns, so this is the number of requests, including empty and
  // clipped ones, not of draw commands.
  pending_.submissions += 1;
  if (count == 0) return;
  if (clip && (clip->width <= 0 || clip->height <= 0)) return;  // clipped away entirely
  if (!pending_.commands.empty()) {
    Command& last = pending_.commands.back();
    // Only the latest command may grow, which keeps the painting order: textures A, B, A make
    // three commands. Its vertices are at the end of the list, so raising the count is enough. Two
    // quads with equal texture and clip give one command with first 0 and count 12; a quad with
    // another texture then starts at 12.
    if (last.texture == texture && last.clip == clip) {
      pending_.vertices.insert(pending_.vertices.end(), v, v + count);
      last.count += uint32_t(count);
      return;
    }
  }
  Command c;
  c.texture = texture;
  c.clip = clip;
  c.first = uint32_t(pending_.vertices.size());
  c.count = uint32_t(count);
  pending_.vertices.insert(pending_.vertices.end(), v, v + count);
  pending_.commands.push_back(c);
}

void QuadBatch::Draw(const Quad& q) {
  const PixelRect& r = q.rect;
  QuadVertex a{{r.x, r.y}, {q.uv_min.x, q.uv_min.y}, q.color};
  QuadVertex b{{r.x + r.width, r.y}, {q.uv_max.x, q.uv_min.y}, q.color};
  QuadVertex c{{r.x + r.width, r.y + r.height}, {q.uv_max.x, q.uv_max.y}, q.color};
  QuadVertex d{{r.x, r.y + r.height}, {q.uv_min.x, q.uv_max.y}, q.color};
  const QuadVertex tri[6] = {a, b, c, a, c, d};
  Append(q.texture, q.clip, tri, 6);
}

void QuadBatch::DrawCorners(TextureHandle texture, const std::array<QuadVertex, 4>& k,
                            const std::optional<PixelRect>& clip) {
  // The corners must go around the outline, because both triangles share the diagonal from k[0] to
  // k[2].
  const QuadVertex tri[6] = {k[0], k[1], k[2], k[0], k[2], k[3]};
  Append(texture, clip, tri, 6);
}

void QuadBatch::DrawTriangles(TextureHandle texture, std::span<const QuadVertex> vertices,
                              const std::optional<PixelRect>& clip) {
  // Leftover vertices that make no whole triangle are cut off: 8 become 6, and 2 become 0.
  Append(texture, clip, vertices.data(), vertices.size() - vertices.size() % 3);
}

const QuadBatch::Frame& QuadBatch::Flush() {
  // After the swap, pending_ holds the frame before this one, hence the Clear. The returned
  // reference shows this frame only until the next Flush.
  std::swap(last_, pending_);
  pending_.Clear();
  return last_;
}

// ---------------------------------------------------------------- texture store

TextureStore& TextureStore::Get() {
  static TextureStore store;
  return store;
}

TextureStore::TextureStore() {
  TextureEntry white;
  white.width = white.height = 1;
  white.pixels = {255, 255, 255, 255};
  white.name = "white";
  entries_[kWhiteTexture] = std::move(white);
}

TextureEntry* TextureStore::Find(TextureHandle handle) {
  auto it = entries_.find(handle);
  return it == entries_.end() ? nullptr : &it->second;
}

TextureHandle TextureStore::Add(TextureEntry entry) {
  // Handles count upwards and are not handed out again after Remove, so an outdated one finds
  // nothing instead of some newer texture.
  TextureHandle h = next_++;
  entries_[h] = std::move(entry);
  return h;
}

void TextureStore::Remove(TextureHandle handle) {
  if (handle == kWhiteTexture) return;
  auto it = entries_.find(handle);
  if (it == entries_.end()) return;
  // The GPU texture is not deleted here; its name waits until TakeReleasedGpuNames is called,
  // which also empties the list.
  if (it->second.gpu) released_.push_back(it->second.gpu);
  // Without this, a later Load of the same name would return the removed handle instead of reading
  // the file again.
  if (!it->second.name.empty()) by_name.erase(it->second.name);
  entries_.erase(it);
}

std::vector<uint32_t> TextureStore::TakeReleasedGpuNames() { return std::exchange(released_, {}); }

// Drops every GPU name without queuing it for release. The pixels remain in the entries, and the
// dirty flag marks them all for a new upload.
void TextureStore::ForgetGpu() {
  for (auto& [h, e] : entries_) {
    e.gpu = 0;
    e.dirty = true;
  }
  released_.clear();
}

// ---------------------------------------------------------------- textures

TextureHandle Textures::Create(int width, int height, const uint8_t* rgba, TextureOptions options) {
  if (width < 1 || height < 1 || width > 8192 || height > 8192) {
    Log::Warning(format("Texture of {0}x{1} pixels refused", width, height));
    return kWhiteTexture;
  }
  TextureEntry e;
  e.width = width;
  e.height = height;
  e.options = options;
  if (rgba) e.pixels.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
  else e.pixels.assign(size_t(width) * size_t(height) * 4, 0);
  return TextureStore::Get().Add(std::move(e));
}

bool Textures::Update(TextureHandle texture, int x, int y, int width, int height, const uint8_t* rgba) {
  TextureEntry* e = texture == kWhiteTexture ? nullptr : TextureStore::Get().Find(texture);
  if (!e || !rgba || width < 1 || height < 1 || x < 0 || y < 0 || x + width > e->width || y + height > e->height)
    return false;
  // The source rows are packed without gaps, while the target rows are as wide as the whole
  // texture. In a texture 256 wide, a block at x = 10, y = 2 starts at byte (2 * 256 + 10) * 4 =
  // 2088.
  for (int row = 0; row < height; ++row)
    std::copy_n(rgba + size_t(row) * width * 4, size_t(width) * 4,
                e->pixels.begin() + (size_t(y + row) * e->width + x) * 4);
  e->dirty = true;
  return true;
}

void Textures::Destroy(TextureHandle texture) { TextureStore::Get().Remove(texture); }

bool Textures::Exists(TextureHandle texture) { return TextureStore::Get().Find(texture) != nullptr; }

glm::ivec2 Textures::Size(TextureHandle texture) {
  const TextureEntry* e = TextureStore::Get().Find(texture);
  return e ? glm::ivec2(e->width, e->height) : glm::ivec2(0);
}

TextureHandle Textures::Load(const std::string& name) {
  TextureStore& store = TextureStore::Get();
  if (name.empty()) return kWhiteTexture;
  if (auto it = store.by_name.find(name); it != store.by_name.end()) return it->second;
  TextureHandle handle = kWhiteTexture;
  std::optional<std::string> bytes;
  // Names come from content; keep them inside the content folder.
  if (name.find("..") == std::string::npos && name[0] != '/') {
    bytes = Content::ReadFile("textures/" + name + ".png");
    if (!bytes) bytes = Content::ReadFile("textures/" + name + ".jpg");
  }
  if (!bytes) {
    Log::Warning("Texture \"" + name + "\" not found under textures/");
  } else {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, which is the layout Create expects.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()), int(bytes->size()), &w, &h,
                                            &n, 4);
    if (!pixels) {
      Log::Warning("Texture \"" + name + "\" could not be read: " + std::string(stbi_failure_reason()));
    } else {
      handle = Create(w, h, pixels);
      stbi_image_free(pixels);
      // Create returns the white texture for a refused size, and that shared entry must not take
      // on this name.
      if (TextureEntry* e = store.Find(handle); e && handle != kWhiteTexture) e->name = name;
    }
  }
  // Remembered either way, so a missing texture warns once.
  store.by_name[name] = handle;
  return handle;
}

void Textures::PixelBlockToUv(TextureHandle texture, int x, int y, int width, int height, glm::vec2& uv_min,
                              glm::vec2& uv_max) {
  glm::ivec2 size = Size(texture);
  if (size.x <= 0 || size.y <= 0) {
    uv_min = {0, 0};
    uv_max = {1, 1};
    return;
  }
  // Here y counts from the top edge while v grows upwards, so the block's lower edge gives the
  // smaller v. In a 64 x 64 texture, the block x = 16, y = 0, 16 wide and 32 high, gives (0.25,
  // 0.5) to (0.5, 1).
  uv_min = {float(x) / size.x, 1.0f - float(y + height) / size.y};
  uv_max = {float(x + width) / size.x, 1.0f - float(y) / size.y};
}

// The pixels still belong to the store, so the pointer must not be used after the texture is
// destroyed.
const std::vector<uint8_t>* Textures::Pixels(TextureHandle texture) {
  const TextureEntry* e = TextureStore::Get().Find(texture);
  return e ? &e->pixels : nullptr;
}

}  // namespace engine
