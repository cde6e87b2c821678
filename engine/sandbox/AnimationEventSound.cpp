/*
 * Filters incoming animation events by id and plays the clip for matching ones.
 */
#include "engine/sandbox/AnimationEventSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace engine {

ENGINE_REGISTER_TYPE(AnimationEventSound, "AnimationEventSound");

void AnimationEventSound::TriggerEvent(const std::string& id) {
  if (id != event) return;
  // Counted before the lookup, so it rises even without an audio source.
  ++heard;
  if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(clip, volume);
}

}  // namespace engine
