/*
 * Plays effects and music on named channels whose audio sources are created on demand and then
 * reused. A play call remembers the volume asked for, looks the source up, creates it when there
 * is none, and starts it at that volume times the saved effect or music volume. Positional effects
 * work out a distance factor first and then go through the same path. RefreshVolume rebuilds the
 * volumes from the remembered ones, so it can be called whenever the saved settings change. The
 * static helpers forward to the registered instance and do nothing when there is none.
 */
#include "colony/core/TheAudio.h"

#include <algorithm>

#include "colony/state/SaveData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(TheAudio, "TheAudio");

// Filled by OnCreate only: Get does no scene search, so the static helpers stay silent until the
// component has been created.
engine::PerWorld<engine::Ref<TheAudio>> TheAudio::_instance;

namespace {

// Without a world state the factor is 1, so effects play at the volume the caller gave.
float SfxVolume() {
  const SaveData* save = SaveData::Get();
  return save ? save->sfx_volume : 1.0f;
}

float MusicVolume() {
  const SaveData* save = SaveData::Get();
  return save ? save->music_volume : 1.0f;
}

// Null both for a name never used and for an entry whose source no longer exists. The play methods
// treat the two alike: they create a source and put it in the same entry.
engine::AudioSource* Live(const std::map<std::string, engine::Ref<engine::AudioSource>>& channels,
                          const std::string& channel) {
  auto it = channels.find(channel);
  return it == channels.end() ? nullptr : it->second.get();
}

}  // namespace

void TheAudio::OnCreate() { _instance.Reset(this); }

void TheAudio::OnFirstFrame() {
  const SaveData* save = SaveData::Get();
  engine::AudioListener::SetVolume(save ? save->master_volume : 1.0f);
}

void TheAudio::OnRemove() {
  // Another instance may have taken the slot since; only the current holder empties it.
  if (_instance.get() == this) _instance.Reset();
}

engine::AudioSource* TheAudio::GetChannel(const std::string& channel) const { return Live(channels_sfx, channel); }

engine::AudioSource* TheAudio::GetMusicChannel(const std::string& channel) const {
  return Live(channels_music, channel);
}

// Neither looks for an existing channel nor records the new one: the play methods store the
// returned source in the effect or music map. The number given here is the source's own priority,
// unrelated to the flag of PlaySFX.
engine::AudioSource* TheAudio::CreateChannel(const std::string& channel, int priority) {
  if (channel.empty()) return nullptr;
  engine::GameObject* object = gameObject().world().CreateObject(kChannelPrefix + channel, &gameObject());
  // Filled while inactive, so that it does not play on being enabled.
  object->SetActive(false);
  auto* source = object->AddComponent<engine::AudioSource>();
  source->play_on_awake = false;
  source->loop = false;
  source->priority = priority;
  object->SetActive(true);
  return source;
}

void TheAudio::PlaySFX(const std::string& channel, const std::shared_ptr<engine::AudioClip>& sound, float vol,
                       bool priority) {
  if (channel.empty() || !sound) return;
  const float volume = SfxVolume();
  channels_volume[channel] = vol;
  engine::AudioSource* source = GetChannel(channel);
  if (!source) {
    source = CreateChannel(channel, kDefaultPriority);
    channels_sfx[channel].Reset(source);
  }
  // Tested after the lookup, so a source just created is not playing and gets its sound either
  // way.
  if (!priority && source->isPlaying()) return;
  source->clip = sound;
  source->volume = volume * vol;
  source->Play();
}

void TheAudio::PlaySFX3D(const std::string& channel, const std::shared_ptr<engine::AudioClip>& sound,
                         const glm::vec3& pos, float vol, float range_min, float range_max, bool priority) {
  if (channel.empty() || !sound) return;
  const float dist = glm::distance(ListenerPosition(), pos);
  // Linear fade: with a range of 10 to 30 and a distance of 20, f is 0.5, so a vol of 0.8 is
  // played at 0.4. At distance 5, f is -0.25 and the factor stays 1; at 29.8 the factor is about
  // 0.01 and the sound is skipped. The faded volume is what PlaySFX remembers, so RefreshVolume
  // keeps the fade.
  const float f = (dist - range_min) / (range_max - range_min);
  const float factor = f < 0.0f ? 1.0f : 1.0f - std::min(f, 1.0f);
  if (factor > 0.02f) PlaySFX(channel, sound, factor * vol, priority);
}

void TheAudio::PlayMusic(const std::string& channel, const std::shared_ptr<engine::AudioClip>& music, float vol,
                         bool loop) {
  if (channel.empty() || !music) return;
  const float volume = MusicVolume();
  channels_volume[channel] = vol;
  engine::AudioSource* source = GetMusicChannel(channel);
  if (!source) {
    source = CreateChannel(channel, kDefaultPriority);
    channels_music[channel].Reset(source);
  }
  // The track already playing goes on.
  if (source->isPlaying() && source->clip == music) return;
  // Clips are compared by pointer, so a different clip object gets here and replaces the track,
  // even while one is playing.
  source->clip = music;
  source->volume = volume * vol;
  source->loop = loop;
  source->Play();
}

void TheAudio::StopMusic(const std::string& channel) {
  if (channel.empty()) return;
  // The source and its map entry stay, ready for the next PlayMusic on this channel.
  if (engine::AudioSource* source = GetMusicChannel(channel)) source->Stop();
}

bool TheAudio::IsMusicPlaying(const std::string& channel) const {
  const engine::AudioSource* source = GetMusicChannel(channel);
  return source && source->isPlaying();
}

void TheAudio::RefreshVolume() {
  const SaveData* save = SaveData::Get();
  engine::AudioListener::SetVolume(save ? save->master_volume : 1.0f);
  // The fallback serves channels put in the public maps without a play call, since both play
  // methods record a volume before they create a source.
  auto remembered = [this](const std::string& channel, float fallback) {
    auto it = channels_volume.find(channel);
    return it == channels_volume.end() ? fallback : it->second;
  };
  for (const auto& [name, ref] : channels_sfx)
    if (engine::AudioSource* source = ref.get()) source->volume = remembered(name, 0.8f) * SfxVolume();
  for (const auto& [name, ref] : channels_music)
    if (engine::AudioSource* source = ref.get()) source->volume = remembered(name, 0.4f) * MusicVolume();
}

// Tries the listener object, then the main camera, then the world origin, so distances can be
// computed in a scene with neither.
glm::vec3 TheAudio::ListenerPosition() const {
  if (const engine::GameObject* object = listener.get()) return object->transform().position();
  if (engine::Camera* camera = engine::Camera::main()) return camera->transform().position();
  return glm::vec3(0.0f);
}

void TheAudio::Music(const std::string& channel, const std::shared_ptr<engine::AudioClip>& clip, float volume) {
  if (TheAudio* audio = Get()) audio->PlayMusic(channel, clip, volume, true);
}

void TheAudio::SFX(const std::string& channel, const std::shared_ptr<engine::AudioClip>& clip, float volume) {
  if (TheAudio* audio = Get()) audio->PlaySFX(channel, clip, volume, true);
}

// Reaches music channels only; an effect of the same channel name plays on.
void TheAudio::Stop(const std::string& channel) {
  if (TheAudio* audio = Get()) audio->StopMusic(channel);
}

}  // namespace Quarrow
