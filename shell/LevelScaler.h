#pragma once
// Stretches a sprite object across the width of the main (orthographic) camera's view, once, on
// its first frame (ScaleLevel): only the x scale of `level` changes, so that its sprite is as
// wide as the screen's width-to-height ratio times the view's height.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class LevelScaler : public engine::Component {
 public:
  engine::Ref<engine::GameObject> level;  // with a sprite renderer

  void ScaleLevel();
  void OnFirstFrame() override { ScaleLevel(); }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("level", &LevelScaler::level);
    t.Method("ScaleLevel", &LevelScaler::ScaleLevel);
  }
};
