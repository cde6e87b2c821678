#pragma once
// A picture (or a plain colour when there is no sprite) filling the rectangle.
//   Simple  the sprite stretched over the rectangle (preserve_aspect fits it inside)
//   Sliced  the sprite's borders kept at their size, the middle stretched (panels, buttons)
//   Filled  only `fill_amount` (0..1) of it, cut horizontally, vertically or around the centre
//           (Radial360: from `fill_origin`, clockwise unless fill_clockwise is false)
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Sprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: Left 0, Right 1. Vertical: Bottom 0, Top 1. Radial360: Bottom 0, Right 1, Top 2, Left 3.

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fill_method = FillMethod::Radial360;
  int fill_origin = 0;
  float fill_amount = 1;
  bool fill_clockwise = true;
  bool preserve_aspect = false;

  // Sets the sprite by name (assets/sprites/<name> or sprites/<name>.png); none for "".
  void SetSprite(const std::string& name);
  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();

  void BuildMesh(UIMesh& mesh, float pixels_per_unit) override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Graphic::Describe(t);
    t.Field("sprite", &Image::sprite);
    t.Field("type", &Image::type);
    t.Field("fill_method", &Image::fill_method);
    t.Field("fill_origin", &Image::fill_origin);
    t.Field("fill_amount", &Image::fill_amount);
    t.Field("fill_clockwise", &Image::fill_clockwise);
    t.Field("preserve_aspect", &Image::preserve_aspect);
    t.Method("SetSprite", &Image::SetSprite);
  }
};

// The radial fill of `rect` as triangles (quads with a repeated corner), uv mapped linearly from
// the rectangle to [uv_min, uv_max]. Exposed for the fill's own tests.
void AddRadialFill(UIMesh& mesh, UITexture* texture, const Rect& rect, const glm::vec2& uv_min,
                   const glm::vec2& uv_max, const Color& color, float amount, int origin, bool clockwise);

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::ImageType> {
  using T = engine::ui::ImageType;
  static constexpr std::pair<const char*, T> values[] = {{"Simple", T::Simple}, {"Sliced", T::Sliced}, {"Filled", T::Filled}};
};
template <>
struct engine::EnumNames<engine::ui::FillMethod> {
  using T = engine::ui::FillMethod;
  static constexpr std::pair<const char*, T> values[] = {
      {"Horizontal", T::Horizontal}, {"Vertical", T::Vertical}, {"Radial360", T::Radial360}};
};
