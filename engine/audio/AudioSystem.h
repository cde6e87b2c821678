#pragma once
// The sound of one world, a WorldSystem: the playing voices of its audio sources, their voice
// limit and priorities, distance and pan. Plays through SDL_mixer when an audio device is open
// (AudioDevice.h); otherwise through a silent twin that keeps the same state and ends each
// voice when its clip's length has passed in unscaled engine time (looping voices never end).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class AudioListener;
class AudioSource;
class World;

// What plays a voice: the mixer, or the silent twin.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual bool Start(int channel, const AudioClip& clip, bool loop, float gain, float pan) = 0;
  virtual void Stop(int channel) = 0;
  virtual void SetGain(int channel, float gain, float pan) = 0;
  // Whether the channel still sounds; `elapsed` is the voice's age in unscaled seconds.
  virtual bool Playing(int channel, const AudioClip& clip, bool loop, double elapsed) = 0;
};

class AudioSystem : public WorldSystem {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;
  static AudioSystem* Of(World& world);

  int Order() const override { return 900; }
  void Render() override;   // distance, pan and volume of the playing voices
  void EndFrame() override; // frees the voices that ended

  // Voice operations of AudioSource.
  bool Play(AudioSource& source, std::shared_ptr<AudioClip> clip, bool one_shot, float volume_scale);
  void StopAll(AudioSource& source);
  bool IsPlaying(const AudioSource& source) const;
  float PlayTime(const AudioSource& source) const;

  int maxVoices() const { return max_voices_; }
  void SetMaxVoices(int count);  // 1..64; voices above the new limit stop
  int playingVoices() const;
  bool silent() const { return silent_; }

  void Add(AudioListener* l) { listeners_.push_back(l); }
  void Remove(AudioListener* l) { std::erase(listeners_, l); }

 private:
  struct Voice {
    uint64_t id;
    AudioSource* source;  // cleared by StopAll before the source goes
    std::shared_ptr<AudioClip> clip;
    bool one_shot;
    bool loop;
    float scale;
    int priority;
    double started;
    int channel;
  };
  double Now() const;
  bool Alive(const Voice& v) const;
  void Gain(const Voice& v, float& gain, float& pan) const;

  World& world_;
  std::unique_ptr<AudioBackend> null_backend_;
  AudioBackend* backend_ = nullptr;
  bool silent_ = true;
  int max_voices_ = 32;
  uint64_t next_id_ = 1;
  std::vector<Voice> voices_;
  std::vector<AudioListener*> listeners_;
};

}  // namespace engine
