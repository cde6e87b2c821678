#pragma once
// Switches the music to the bunker theme on its first frame: the current music fades out over one
// second, and a second later the music service's `bunkerMusic` starts and fades in to 0.4. When
// the component goes while its object is active (the scene is left), the music fades out over one
// second on the music service, which outlives the scene.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class BunkerSceneMusic : public engine::Component {
 public:
  static constexpr float kFadeTime = 1;
  static constexpr float kVolume = 0.4f;

  void OnFirstFrame() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
  }

 private:
  engine::Routine Switch();
};
