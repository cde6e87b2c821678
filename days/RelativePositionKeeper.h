#pragma once
// Keeps a decoration at the same place on the scaled background: on its first frame it moves to
// background position + background scale x `initialRelativePosition` (x and y), keeping its z.
// The background's scaler must have run first (it comes earlier in the scene).
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class BackgroundScaler;

class RelativePositionKeeper : public engine::Component {
 public:
  engine::Ref<BackgroundScaler> backgroundScaler;
  glm::vec2 initialRelativePosition{0};

  void RepositionObject();

  void OnFirstFrame() override { RepositionObject(); }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("backgroundScaler", &RelativePositionKeeper::backgroundScaler);
    t.Field("initialRelativePosition", &RelativePositionKeeper::initialRelativePosition);
    t.Method("RepositionObject", &RelativePositionKeeper::RepositionObject);
  }
};
