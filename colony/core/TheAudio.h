#pragma once
// The colony's sound service. Sounds play on named channels: one audio source per name, made on
// first use and reused, so a new sound on a busy channel is dropped or cuts the old one, as the
// caller's priority flag says. Effect and music channels are separate sets, scaled by the world
// state's effect and music volumes; positional effects fade with the distance to the camera.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace engine {
class AudioSource;
}

namespace Quarrow {

class TheAudio : public engine::Component {
 public:
  std::map<std::string, engine::Ref<engine::AudioSource>> channels_sfx;    // effect channels by name
  std::map<std::string, engine::Ref<engine::AudioSource>> channels_music;  // music channels by name
  std::map<std::string, float> channels_volume;  // last volume asked for on each channel (both kinds)

  static constexpr const char* kChannelPrefix = "AudioChannel-";
  static constexpr int kDefaultPriority = 128;

  static engine::PerWorld<engine::Ref<TheAudio>> _instance;
  static TheAudio* Get() { return _instance.get(); }

  // Where positional effects are heard from: the colony camera sets itself here; without it the
  // main camera's position is used.
  engine::Ref<engine::GameObject> listener;

  // Plays an effect; with `priority` false a channel still playing keeps its sound.
  void PlaySFX(const std::string& channel, const std::shared_ptr<engine::AudioClip>& sound, float vol,
               bool priority);
  // The same at `pos`: full volume up to `range_min` from the listener, silent from `range_max`
  // (and below 2% of the volume nothing is played).
  void PlaySFX3D(const std::string& channel, const std::shared_ptr<engine::AudioClip>& sound, const glm::vec3& pos,
                 float vol, float range_min, float range_max, bool priority);
  // Plays music; the clip already playing on the channel goes on without a restart.
  void PlayMusic(const std::string& channel, const std::shared_ptr<engine::AudioClip>& music, float vol,
                 bool loop);
  void StopMusic(const std::string& channel);
  bool IsMusicPlaying(const std::string& channel) const;
  // Re-applies the world state's volumes to the listener and every channel.
  void RefreshVolume();
  engine::AudioSource* GetChannel(const std::string& channel) const;
  engine::AudioSource* GetMusicChannel(const std::string& channel) const;
  bool DoesChannelExist(const std::string& channel) const { return GetChannel(channel) != nullptr; }
  bool DoesMusicChannelExist(const std::string& channel) const { return GetMusicChannel(channel) != nullptr; }
  // A child object "AudioChannel-<name>" with a source that waits to be played; none for "".
  engine::AudioSource* CreateChannel(const std::string& channel, int priority);

  // Through the instance, when there is one: music looping, effects with priority.
  static void Music(const std::string& channel, const std::shared_ptr<engine::AudioClip>& clip, float volume);
  static void SFX(const std::string& channel, const std::shared_ptr<engine::AudioClip>& clip, float volume);
  static void Stop(const std::string& channel);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Method("RefreshVolume", &TheAudio::RefreshVolume);
    t.Method("StopMusic", &TheAudio::StopMusic);
  }

 private:
  glm::vec3 ListenerPosition() const;
};

}  // namespace Quarrow
