#pragma once
// Draws a picture on a flat rectangle facing -z (towards a camera looking along +z), for 2-D
// scenes and markers. Sprites are transparent: they draw after opaque things, ordered by
// sorting layer, then sorting order, then from far to near.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  std::string sprite;                 // content/textures/<sprite>.png; "" a white square
  glm::vec4 sprite_rect{0.0f};        // pixels x, y, width, height from the image's top-left; zero size: all of it
  float pixels_per_unit = 100.0f;     // image pixels per world unit
  glm::vec2 pivot{0.5f, 0.5f};        // the point of the rectangle at the object's position (0..1)
  Color color = Color::White();
  bool flip_x = false;
  bool flip_y = false;
  int sorting_layer = 0;
  int sorting_order = 0;
  std::shared_ptr<Material> material; // none: the default sprite material

  // Width and height in world units before the object's scale.
  glm::vec2 size() const;
  Bounds bounds() const;
  TextureHandle texture() const;
  // The texture coordinates drawn (flips applied): u0, v0, u1, v1.
  glm::vec4 uvRect() const;
  // Seen by a camera in the last rendered frame.
  bool isVisible() const;

  void OnEnable() override;
  void OnDisable() override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("sprite", &SpriteRenderer::sprite);
    t.Field("sprite_rect", &SpriteRenderer::sprite_rect);
    t.Field("pixels_per_unit", &SpriteRenderer::pixels_per_unit);
    t.Field("pivot", &SpriteRenderer::pivot);
    t.Field("color", &SpriteRenderer::color);
    t.Field("flip_x", &SpriteRenderer::flip_x);
    t.Field("flip_y", &SpriteRenderer::flip_y);
    t.Field("sorting_layer", &SpriteRenderer::sorting_layer);
    t.Field("sorting_order", &SpriteRenderer::sorting_order);
    t.Field("material", &SpriteRenderer::material);
  }

 private:
  friend class RenderSystem;
  // The model matrix of the drawn rectangle (unit quad scaled and moved by size and pivot).
  glm::mat4 quadMatrix() const;
  bool visible_ = false;
};

}  // namespace engine
