#pragma once
// A picture for images: a region of an image file under content/, as an asset
// (assets/sprites/<name>.json: {"@type": "Sprite", "texture": "textures/ui/panel.png",
// "border": [12, 12, 12, 12]}) or, by name, a bare image content/sprites/<name>.png.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/content/Asset.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class UITexture;

class Sprite : public Asset {
 public:
  // The image file under content/.
  std::string texture;
  // x, y, width, height in pixels of the image, y from the bottom; a zero size takes the whole image.
  glm::vec4 rect{0};
  // Left, bottom, right, top edges kept unstretched by sliced images, in pixels.
  glm::vec4 border{0};
  // Pixels per canvas unit at reference size (100 maps one pixel to one unit).
  float pixels_per_unit = 100;

  // The image; nullptr (logged once) when the file is missing.
  UITexture* Texture();
  // Size in pixels.
  glm::vec2 PixelSize();
  // The region in texture coordinates, (0, 0) top-left: min is the top-left corner.
  void UV(glm::vec2& uv_min, glm::vec2& uv_max);

  // A sprite made in code from a texture (whole image).
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<UITexture> texture);
  // "icons/wood" -> assets/sprites/icons/wood.json, else content/sprites/icons/wood.png;
  // nullptr (logged) when neither exists.
  static std::shared_ptr<Sprite> ByName(const std::string& name);

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Asset::Describe(t);
    t.Field("texture", &Sprite::texture);
    t.Field("rect", &Sprite::rect);
    t.Field("border", &Sprite::border);
    t.Field("pixels_per_unit", &Sprite::pixels_per_unit);
  }

 private:
  std::shared_ptr<UITexture> texture_;
  bool tried_ = false;
};

}  // namespace engine::ui
