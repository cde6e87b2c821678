/*
 * Registers one sound manager per world and plays effects, siren and footsteps through two audio
 * sources. OnCreate claims the shared instance and OnRemove gives it up. The siren is set as the
 * effects source's clip while named effects go out as one-shots, so PlaySiren and StopSiren
 * compare that clip to tell whether the siren is loaded.
 */
#include "house/HouseSoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

ENGINE_REGISTER_TYPE(HouseSoundManager, "HouseSoundManager");

engine::PerWorld<engine::Ref<HouseSoundManager>> HouseSoundManager::instance;

HouseSoundManager* HouseSoundManager::Instance(engine::World& world) {
  if (HouseSoundManager* live = instance.get()) return live;
  // Finds a manager that exists in the world but is not registered, before making another.
  if (auto* found = world.FindObjectOfType<HouseSoundManager>()) return found;
  return world.CreateObject("HouseSoundManager")->AddComponent<HouseSoundManager>();
}

void HouseSoundManager::OnCreate() {
  if (instance && instance.get() != this) {
    gameObject().world().Destroy(&gameObject());
    return;
  }
  instance.Reset(this);
  gameObject().world().KeepAcrossLoads(&gameObject());
}

void HouseSoundManager::OnRemove() {
  // A duplicate being removed must leave the live registration alone.
  if (instance.get() == this) instance.Reset();
}

void HouseSoundManager::PlaySoundEffect(const std::string& name) {
  engine::AudioSource* source = sfxSource.get();
  if (!source) return;
  for (const SoundEffect& effect : soundEffects)
    if (effect.name == name) {
      source->PlayOneShot(effect.clip, effect.volume);
      return;
    }
}

void HouseSoundManager::PlaySiren() {
  engine::AudioSource* source = sfxSource.get();
  if (!source || !sirenSound) return;
  // StopSiren leaves the clip set, so the clip alone does not prove the siren is sounding.
  if (source->clip == sirenSound && source->isPlaying()) return;
  source->clip = sirenSound;
  source->loop = true;
  source->Play();
}

void HouseSoundManager::StopSiren() {
  engine::AudioSource* source = sfxSource.get();
  if (!source || !sirenSound || source->clip != sirenSound) return;
  source->Stop();
  source->loop = false;
}

void HouseSoundManager::PlayPlayerStep() {
  if (engine::AudioSource* source = playerSource.get()) source->PlayOneShot(stepsSound);
}
