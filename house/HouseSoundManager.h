#pragma once
// The house runs' sound service: named effects, the looping siren and footsteps. One instance
// serves the launch: the first one created is kept across scene changes and a later one removes
// its own scene object. `Instance()` makes a bare one (no channels, no clips: every operation
// then does nothing) when the scene has none.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace engine {
class AudioSource;
class World;
}

class HouseSoundManager : public engine::Component {
 public:
  struct SoundEffect {
    std::string name;
    std::shared_ptr<engine::AudioClip> clip;
    float volume = 1;

    template <class T>
    static void Describe(engine::TypeBuilder<T>& t) {
      t.Field("name", &SoundEffect::name);
      t.Field("clip", &SoundEffect::clip);
      t.Field("volume", &SoundEffect::volume);
    }
  };

  static engine::PerWorld<engine::Ref<HouseSoundManager>> instance;
  // The live instance; else the first one in the scene; else a new object "HouseSoundManager".
  static HouseSoundManager* Instance(engine::World& world);

  std::vector<SoundEffect> soundEffects;
  engine::Ref<engine::AudioSource> sfxSource;     // effects and the siren
  engine::Ref<engine::AudioSource> playerSource;  // footsteps
  std::shared_ptr<engine::AudioClip> sirenSound;
  std::shared_ptr<engine::AudioClip> stepsSound;

  // The first effect of that name (case-sensitive) once at its volume; no match, no sound.
  void PlaySoundEffect(const std::string& name);
  // Loops the siren on the effects channel unless it already plays there.
  void PlaySiren();
  // Stops the effects channel only when the siren is its clip.
  void StopSiren();
  void PlayPlayerStep();

  void OnCreate() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("soundEffects", &HouseSoundManager::soundEffects);
    t.Field("sfxSource", &HouseSoundManager::sfxSource);
    t.Field("playerSource", &HouseSoundManager::playerSource);
    t.Field("sirenSound", &HouseSoundManager::sirenSound);
    t.Field("stepsSound", &HouseSoundManager::stepsSound);
    t.Method("PlaySoundEffect", &HouseSoundManager::PlaySoundEffect);
    t.Method("PlaySiren", &HouseSoundManager::PlaySiren);
    t.Method("StopSiren", &HouseSoundManager::StopSiren);
    t.Method("PlayPlayerStep", &HouseSoundManager::PlayPlayerStep);
  }
};
