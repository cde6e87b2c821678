#pragma once
// An outline around every mesh renderer of the object and its children, drawn over the scene
// where the outlined shapes' silhouettes meet other things. Switched on and off with the
// component's enabled flag.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Outline : public Component {
 public:
  float width = 2.0f;  // screen pixels
  Color color = Color::White();

  void OnEnable() override;
  void OnDisable() override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("width", &Outline::width);
    t.Field("color", &Outline::color);
  }
};

}  // namespace engine
