#pragma once
// Screen-space drawing for the canvas interface and other overlays: textured, coloured quads,
// drawn after every camera in the order they were submitted, alpha-blended, with no depth test.
//
// Coordinates are screen pixels (Screen::width() x Screen::height()), origin at the bottom left,
// y up. Submit during a frame from any component hook, or from a WorldSystem's Render whose
// Order() is below kRenderSystemOrder; the renderer draws the queue in its own Render step and
// empties it. Consecutive submissions with the same texture and clip rectangle share one draw
// call. Headless nothing is drawn, but the last frame's submissions stay readable (lastFrame())
// so that interface tests can check what would be on screen.
//
// Textures are process-wide and outlive worlds. Their pixels are kept in memory too, so a
// texture made headless or before the window exists draws once a graphics device is there.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine {

class World;

// The renderer's WorldSystem order: systems that submit quads in their Render use a lower one.
inline constexpr int kRenderSystemOrder = 1000;

// 0 is the built-in 1x1 white texture, so untextured quads need no texture of their own.
using TextureHandle = uint32_t;
inline constexpr TextureHandle kWhiteTexture = 0;

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Clamp, Repeat };
struct TextureOptions {
  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Clamp;
};

// A rectangle in screen pixels; (x, y) is its bottom-left corner.
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(glm::vec2 point) const;
  // The overlap of two rectangles; zero width or height when they do not meet.
  PixelRect Intersect(const PixelRect& other) const;
  bool operator==(const PixelRect&) const = default;
};

struct QuadVertex {
  glm::vec2 position{0.0f};  // screen pixels
  glm::vec2 uv{0.0f};        // (0, 0) the texture's bottom-left corner, (1, 1) its top-right
  Color color = Color::White();
};

// An axis-aligned quad; the texture is multiplied by `color`.
struct Quad {
  TextureHandle texture = kWhiteTexture;
  PixelRect rect;
  glm::vec2 uv_min{0.0f, 0.0f};  // texture coordinate at the rect's bottom-left corner
  glm::vec2 uv_max{1.0f, 1.0f};  // ... and at its top-right corner
  Color color = Color::White();
  std::optional<PixelRect> clip;  // drawn only inside this rectangle; none: the whole screen
};

class QuadBatch {
 public:
  // The batch of a world's renderer; Current() is World::Current()'s.
  static QuadBatch& Of(World& world);
  static QuadBatch& Current();

  void Draw(const Quad& quad);
  // A quad of any shape (rotated images, radial fills): corners counter-clockwise, starting at
  // the bottom left.
  void DrawCorners(TextureHandle texture, const std::array<QuadVertex, 4>& corners,
                   const std::optional<PixelRect>& clip = std::nullopt);
  // A triangle list, three vertices a triangle (a trailing vertex or two is ignored).
  void DrawTriangles(TextureHandle texture, std::span<const QuadVertex> vertices,
                     const std::optional<PixelRect>& clip = std::nullopt);

  // One draw call's worth: vertices [first, first + count) of the frame, as triangles.
  struct Command {
    TextureHandle texture = kWhiteTexture;
    std::optional<PixelRect> clip;
    uint32_t first = 0;
    uint32_t count = 0;
  };
  struct Frame {
    std::vector<QuadVertex> vertices;
    std::vector<Command> commands;
    int submissions = 0;  // Draw, DrawCorners and DrawTriangles calls
    void Clear();
  };
  // Submitted this frame and not drawn yet.
  const Frame& pending() const { return pending_; }
  // What the renderer's last Render drew (headless: would have drawn).
  const Frame& lastFrame() const { return last_; }

  // For the renderer: moves the pending submissions into lastFrame() and returns them.
  const Frame& Flush();

 private:
  void Append(TextureHandle texture, const std::optional<PixelRect>& clip, const QuadVertex* vertices, size_t count);
  Frame pending_;
  Frame last_;
};

class Textures {
 public:
  // Pixels are RGBA, 8 bits a channel, rows from the top of the image down (as image files
  // store them). Returns kWhiteTexture (logged) for a size below 1 or above 8192.
  static TextureHandle Create(int width, int height, const uint8_t* rgba, TextureOptions options = {});
  // Replaces a block whose top-left pixel is (x, y) in the image's own grid (top-left origin).
  // False when the block does not fit or the texture is unknown.
  static bool Update(TextureHandle texture, int x, int y, int width, int height, const uint8_t* rgba);
  // The white texture cannot be destroyed; unknown handles are ignored.
  static void Destroy(TextureHandle texture);
  static bool Exists(TextureHandle texture);
  // (0, 0) for an unknown texture.
  static glm::ivec2 Size(TextureHandle texture);
  // content/textures/<name>.png (or .jpg), loaded once and kept. A missing or broken file logs
  // one warning and gives kWhiteTexture.
  static TextureHandle Load(const std::string& name);
  // The uv corners of a block of pixels given from the image's top-left corner (sprite sheets,
  // glyph atlases), ready for Quad::uv_min / uv_max.
  static void PixelBlockToUv(TextureHandle texture, int x, int y, int width, int height, glm::vec2& uv_min,
                             glm::vec2& uv_max);
  // The pixels as kept in memory (top row first); nullptr for an unknown texture.
  static const std::vector<uint8_t>* Pixels(TextureHandle texture);
};

}  // namespace engine
