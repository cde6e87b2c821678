/*
 * Runs the shared music and effects channels and fades the music over frames. OnCreate registers
 * the manager and fills in missing channels, and the first frame starts the menu music. PlayBGM
 * and both fade calls raise musicFade_, and each fade routine carries the number it was given. A
 * routine whose number is out of date ends at its next step without touching the channel.
 */
#include "shell/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"

ENGINE_REGISTER_TYPE(AudioManager, "AudioManager");

engine::PerWorld<engine::Ref<AudioManager>> AudioManager::instance;

void AudioManager::OnCreate() {
  if (instance && instance.get() != this) {
    gameObject().world().Destroy(&gameObject());
    return;
  }
  instance.Reset(this);
  gameObject().world().KeepAcrossLoads(&gameObject());
  // Channels that are already set are kept as they are, including their loop and priority.
  if (!bgmSource) bgmSource.Reset(MakeChannel("Music", true));
  if (!sfxSource) sfxSource.Reset(MakeChannel("Effects", false));
}

void AudioManager::OnFirstFrame() {
  if (instance.get() == this) PlayBGM(menuMusic, 1.0f);
}

void AudioManager::OnRemove() {
  if (instance.get() == this) instance.Reset();
}

engine::AudioSource* AudioManager::MakeChannel(const char* name, bool loop) {
  engine::GameObject* object = gameObject().world().CreateObject(name, &gameObject());
  auto* source = object->AddComponent<engine::AudioSource>();
  source->play_on_awake = false;
  source->loop = loop;
  // Music keeps its voice when effects crowd the mixer.
  source->priority = loop ? 0 : 128;
  return source;
}

void AudioManager::PlayBGM(std::shared_ptr<engine::AudioClip> clip, float volume) {
  // Outdates a running fade before the new clip and volume are set, so it cannot alter them.
  ++musicFade_;
  engine::AudioSource* source = bgmSource.get();
  if (!source) return;
  source->clip = std::move(clip);
  source->volume = volume;
  source->Play();
}

void AudioManager::StopBGM() {
  if (engine::AudioSource* source = bgmSource.get()) source->Stop();
}

void AudioManager::PlaySFX(std::shared_ptr<engine::AudioClip> clip) {
  if (engine::AudioSource* source = sfxSource.get()) source->PlayOneShot(std::move(clip));
}

void AudioManager::PlaySiren() { PlaySFX(sirenClip); }

void AudioManager::PlayRandomCollisionSFX() {
  if (collisionSounds.empty()) return;
  PlaySFX(collisionSounds[size_t(engine::Random::Range(0, int(collisionSounds.size())))]);
}

// The number is raised when this is called, not when the routine first runs, so the call alone
// ends an earlier fade.
engine::Routine AudioManager::FadeOutBGM(float fadeTime) { return FadeOut(engine::Ref<AudioManager>(this), ++musicFade_, fadeTime); }

engine::Routine AudioManager::FadeInBGM(std::shared_ptr<engine::AudioClip> newClip, float fadeTime, float targetVolume) {
  const unsigned fade = ++musicFade_;
  // The clip is switched at the call itself; the returned routine only raises the volume.
  if (engine::AudioSource* source = bgmSource.get()) {
    source->clip = std::move(newClip);
    source->volume = 0;
    source->Play();
  }
  return FadeIn(engine::Ref<AudioManager>(this), fade, fadeTime, targetVolume);
}

// Static, with a Ref held by value, so the routine can outlive the manager and notice that it has
// gone.
engine::Routine AudioManager::FadeOut(engine::Ref<AudioManager> self, unsigned fade, float fadeTime) {
  engine::AudioSource* source = self ? self->bgmSource.get() : nullptr;
  if (!source) co_return;
  const float start = source->volume;
  for (;;) {
    // The manager, its channel or a newer play may be gone or come meanwhile.
    AudioManager* manager = self.get();
    source = manager ? manager->bgmSource.get() : nullptr;
    if (!source || manager->musicFade_ != fade) co_return;
    // The negated test also sends a NaN length down the immediate path and keeps the division
    // below from seeing zero.
    if (source->volume <= 0 || !(fadeTime > 0)) {
      source->Stop();
      source->volume = start;
      co_return;
    }
    // Steps are a share of the starting volume: from 0.5 over 2 seconds, a 0.5 second frame takes
    // off 0.125, reaching 0 after four steps; the next pass stops the source and restores 0.5.
    source->volume -= start * engine::Time::deltaTime() / fadeTime;
    co_await engine::NextFrame();
  }
}

engine::Routine AudioManager::FadeIn(engine::Ref<AudioManager> self, unsigned fade, float fadeTime,
                                     float targetVolume) {
  // A channel cannot be louder than 1: a higher target would never be reached.
  const float target = std::min(targetVolume, 1.0f);
  for (;;) {
    AudioManager* manager = self.get();
    engine::AudioSource* source = manager ? manager->bgmSource.get() : nullptr;
    // Also ends at once when the target is zero or negative, since the volume starts at 0.
    if (!source || manager->musicFade_ != fade || !(source->volume < target)) co_return;
    if (!(fadeTime > 0)) {
      source->volume = target;
      co_return;
    }
    source->volume = std::min(1.0f, source->volume + engine::Time::deltaTime() / fadeTime);
    co_await engine::NextFrame();
  }
}
