#pragma once
// The music and sound service of every scene outside the colony: one music channel (one clip at
// a time, with its own volume) and one effects channel (one-shots that may overlap), and the
// game's shared clips. One instance serves the whole run: the first one created is kept across
// scene changes and starts the menu music on its first frame; a later one removes its own scene
// object.
//
// Fades are timed routines that the caller starts on a component of its own:
//   StartRoutine(AudioManager::instance->FadeOutBGM(1.0f));
// Each frame they step the music channel's volume by the frame time. A play or a newer fade on
// the music channel ends a fade still running, so a late fade-out never stops newer music.
// A fade of zero (or negative) length is done at once.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/PerWorld.h"

namespace engine {
class AudioSource;
}

class AudioManager : public engine::Component {
 public:
  static engine::PerWorld<engine::Ref<AudioManager>> instance;

  // Authored settings. Missing channels are made as children "Music" and "Effects" on creation.
  engine::Ref<engine::AudioSource> bgmSource;
  engine::Ref<engine::AudioSource> sfxSource;
  std::vector<std::shared_ptr<engine::AudioClip>> collisionSounds;  // one at random per bump
  std::shared_ptr<engine::AudioClip> menuMusic;
  std::shared_ptr<engine::AudioClip> bunkerMusic;
  std::shared_ptr<engine::AudioClip> buttonClickSound;
  std::shared_ptr<engine::AudioClip> computerClickSound;
  std::shared_ptr<engine::AudioClip> cardClickSound;
  std::shared_ptr<engine::AudioClip> bobSound;
  std::shared_ptr<engine::AudioClip> bettySound;
  std::shared_ptr<engine::AudioClip> billySound;
  std::shared_ptr<engine::AudioClip> sirenClip;

  // Puts the clip on the music channel at `volume` and starts it.
  void PlayBGM(std::shared_ptr<engine::AudioClip> clip, float volume);
  void StopBGM();
  // Fires the clip once on the effects channel.
  void PlaySFX(std::shared_ptr<engine::AudioClip> clip);
  void PlaySiren();
  // One of collisionSounds, uniformly at random; nothing when there is none.
  void PlayRandomCollisionSFX();

  // Lowers the music from its volume to 0 over `fadeTime` seconds, stops it and puts the volume
  // back to where it started.
  engine::Routine FadeOutBGM(float fadeTime);
  // Starts `newClip` at volume 0 and raises it by 1 per `fadeTime` seconds up to `targetVolume`
  // (at most 1).
  engine::Routine FadeInBGM(std::shared_ptr<engine::AudioClip> newClip, float fadeTime, float targetVolume);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("bgmSource", &AudioManager::bgmSource);
    t.Field("sfxSource", &AudioManager::sfxSource);
    t.Field("collisionSounds", &AudioManager::collisionSounds);
    t.Field("menuMusic", &AudioManager::menuMusic);
    t.Field("bunkerMusic", &AudioManager::bunkerMusic);
    t.Field("buttonClickSound", &AudioManager::buttonClickSound);
    t.Field("computerClickSound", &AudioManager::computerClickSound);
    t.Field("cardClickSound", &AudioManager::cardClickSound);
    t.Field("bobSound", &AudioManager::bobSound);
    t.Field("bettySound", &AudioManager::bettySound);
    t.Field("billySound", &AudioManager::billySound);
    t.Field("sirenClip", &AudioManager::sirenClip);
    t.Method("StopBGM", &AudioManager::StopBGM);
    t.Method("PlaySiren", &AudioManager::PlaySiren);
    t.Method("PlayRandomCollisionSFX", &AudioManager::PlayRandomCollisionSFX);
  }

 private:
  static engine::Routine FadeOut(engine::Ref<AudioManager> self, unsigned fade, float fadeTime);
  static engine::Routine FadeIn(engine::Ref<AudioManager> self, unsigned fade, float fadeTime, float targetVolume);
  engine::AudioSource* MakeChannel(const char* name, bool loop);

  // Raised by every play and fade on the music channel; a fade runs while it holds its number.
  unsigned musicFade_ = 0;
};
