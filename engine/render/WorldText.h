#pragma once
// Text placed in the world (floating numbers, labels over objects). The renderer projects each
// one through every camera that draws its layer and hands it to the text drawer that the canvas
// interface installs; without a drawer nothing is shown.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class WorldText : public Component {
 public:
  std::string text;
  Color color = Color::White();
  float size = 0.5f;  // line height in world units

  // screen: pixels (bottom-left origin) of the object's position; pixel_height: `size` at that
  // distance. Called during the renderer's Render, before the screen-space quads are drawn, so
  // a drawer can submit quads (QuadBatch.h).
  using Drawer = std::function<void(const WorldText& text, glm::vec2 screen, float pixel_height)>;
  static void SetDrawer(Drawer drawer);
  static const Drawer& drawer();

  void OnEnable() override;
  void OnDisable() override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("text", &WorldText::text);
    t.Field("color", &WorldText::color);
    t.Field("size", &WorldText::size);
  }
};

}  // namespace engine
