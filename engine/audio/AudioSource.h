#pragma once
// Plays clips at its object's place. One clip at a time through Play (a new Play restarts it),
// plus any number of one-shots that overlap it. is-playing covers both. Disabling or
// destroying the source stops its sounds.
//
// Voices are limited (AudioSystem::maxVoices); when all are busy a new sound takes the voice of
// the least important playing one (highest priority number, the oldest among equals) if that
// is not more important than itself, else it is not played. Priority runs from 0 (most
// important) to 256.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  bool loop = false;
  int priority = 128;
  float spatial_blend = 0.0f;  // 0 the same everywhere, 1 fully placed (fades with distance, pans)
  float min_distance = 1.0f;   // full volume up to here
  float max_distance = 500.0f; // silent from here on
  bool play_on_awake = true;   // plays `clip` when first enabled
  bool mute = false;

  void Play();
  void Stop();
  void PlayOneShot(std::shared_ptr<AudioClip> one_shot, float volume_scale = 1.0f);
  bool isPlaying() const;
  // Seconds into the clip started by Play (0 when it is not playing).
  float time() const;

  void OnEnable() override;
  void OnDisable() override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("loop", &AudioSource::loop);
    t.Field("priority", &AudioSource::priority);
    t.Field("spatial_blend", &AudioSource::spatial_blend);
    t.Field("min_distance", &AudioSource::min_distance);
    t.Field("max_distance", &AudioSource::max_distance);
    t.Field("play_on_awake", &AudioSource::play_on_awake);
    t.Field("mute", &AudioSource::mute);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
  }

 private:
  bool awoken_ = false;
};

// Where the player hears from (the first enabled one; without one, the main camera). Its volume
// is global and scales every sound.
class AudioListener : public Component {
 public:
  static float volume();
  static void SetVolume(float volume);  // clamped to 0..1

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
