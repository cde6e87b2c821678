#pragma once
// The base of everything a canvas draws (images, labels). A graphic fills a mesh in its
// rectangle's units; the canvas places it, multiplies the colour by the canvas groups' alpha and
// draws it after its parent and before its children and later siblings. A graphic with
// raycast_target is what the pointer hits: events then go to its object (or the nearest parent
// handling them), so a button's label or icon passes taps on to the button.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UIMesh.h"

namespace engine::ui {

class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycast_target = true;
  // Set by a widget's colour transition (hover, press, disabled); multiplies `color`.
  Color tint = Color::White();

  void OnCreate() override;
  RectTransform* rectTransform() const;
  Rect rect() const;
  Color DrawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

  // Fills `mesh` in own units. `pixels_per_unit` is the screen pixels one own unit covers now,
  // for graphics that rasterize (labels pick their glyph size with it).
  virtual void BuildMesh(UIMesh& mesh, float pixels_per_unit) = 0;
  // Whether a point in own units hits the graphic: its rectangle by default.
  virtual bool HitTest(const glm::vec2& local) const { return rect().Contains(local); }

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("color", &Graphic::color);
    t.Field("raycast_target", &Graphic::raycast_target);
  }
};

}  // namespace engine::ui
