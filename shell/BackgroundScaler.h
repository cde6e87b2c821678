#pragma once
// Stretches the sprite on its own object over the whole view of the main (orthographic) camera,
// once, on its first frame: the object moves to the camera's x and y (z 0) and is scaled so that
// the sprite's world size becomes the view's (z scale 1). Needs a sprite renderer on its object.
#include "engine/core/Component.h"

class BackgroundScaler : public engine::Component {
 public:
  void OnFirstFrame() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
  }
};
