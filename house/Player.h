#pragma once
// Marks the player of a house scene; the alarm run's end reads its position.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

class Player : public engine::Component {
 public:
  // The scene's player; empty when the scene has none.
  static engine::PerWorld<engine::Ref<Player>> Instance;

  void OnCreate() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
  }
};
