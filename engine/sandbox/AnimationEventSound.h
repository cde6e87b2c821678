#pragma once
// Plays a sound on the sibling audio source whenever an animation event with its id arrives
// (the Sandbox's swinging figure sends "hit"); counts what it heard.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationEventSound : public Component {
 public:
  std::string event = "hit";
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  int heard = 0;

  // Called by animation events by name.
  void TriggerEvent(const std::string& id);

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("event", &AnimationEventSound::event);
    t.Field("clip", &AnimationEventSound::clip);
    t.Field("volume", &AnimationEventSound::volume);
    t.Method("TriggerEvent", &AnimationEventSound::TriggerEvent);
  }
};

}  // namespace engine
