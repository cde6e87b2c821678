/*
 * Turns play requests from sources into voices, each holding one numbered channel of a backend.
 * The source and listener components keep almost no state; they look up their world's system and
 * forward to it. Play picks the channel and starts the voice, Render refreshes its gain and pan,
 * and EndFrame drops voices that have ended. Throughout, the channel of a listed voice stays below
 * max_voices_.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {

ENGINE_REGISTER_TYPE(AudioSource, "AudioSource");
ENGINE_REGISTER_TYPE(AudioListener, "AudioListener");

namespace {
const bool kRegistered = World::RegisterSystemFactory(
    [](World& world) -> std::unique_ptr<WorldSystem> { return std::make_unique<AudioSystem>(world); });

float& ListenerVolume() {
  static float v = 1.0f;
  return v;
}

// No device: voices end by their length.
class SilentBackend : public AudioBackend {
 public:
  bool Start(int, const AudioClip&, bool, float, float) override { return true; }
  void Stop(int) override {}
  void SetGain(int, float, float) override {}
  bool Playing(int, const AudioClip& clip, bool loop, double elapsed) override {
    // A 2 second clip is over once elapsed reaches 2.0; a looping one with no length is over at
    // once.
    return loop ? clip.length > 0 : elapsed < double(clip.length);
  }
};
}  // namespace

// ---------------------------------------------------------------- components

void AudioSource::Play() {
  if (!clip || !isActiveAndEnabled()) return;
  if (auto* a = AudioSystem::Of(gameObject().world())) a->Play(*this, clip, false, 1.0f);
}

void AudioSource::Stop() {
  if (auto* a = AudioSystem::Of(gameObject().world())) a->StopAll(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> one_shot, float volume_scale) {
  if (!one_shot || !isActiveAndEnabled()) return;
  if (auto* a = AudioSystem::Of(gameObject().world())) a->Play(*this, std::move(one_shot), true, volume_scale);
}

bool AudioSource::isPlaying() const {
  auto* a = AudioSystem::Of(gameObject().world());
  return a && a->IsPlaying(*this);
}

float AudioSource::time() const {
  auto* a = AudioSystem::Of(gameObject().world());
  return a ? a->PlayTime(*this) : 0.0f;
}

void AudioSource::OnEnable() {
  // Only the first enable can start the clip; enabling again later stays quiet, even if no clip
  // was set the first time.
  if (awoken_) return;
  awoken_ = true;
  if (play_on_awake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

float AudioListener::volume() { return ListenerVolume(); }
// Clamping would let NaN through and spoil every gain, so a non-finite value becomes full volume.
void AudioListener::SetVolume(float v) { ListenerVolume() = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

void AudioListener::OnEnable() {
  if (auto* a = AudioSystem::Of(gameObject().world())) a->Add(this);
}
void AudioListener::OnDisable() {
  if (auto* a = AudioSystem::Of(gameObject().world())) a->Remove(this);
}

// ---------------------------------------------------------------- system

AudioSystem::AudioSystem(World& world) : world_(world) {
  if (AudioBackend* device = AudioDevice::Backend()) {
    backend_ = device;
    silent_ = false;
    max_voices_ = std::min(max_voices_, AudioDevice::channels());
  } else {
    null_backend_ = std::make_unique<SilentBackend>();
    backend_ = null_backend_.get();
  }
}

AudioSystem::~AudioSystem() {
  // The device backend outlives this world, so its channels would go on sounding.
  for (const Voice& v : voices_) backend_->Stop(v.channel);
}

AudioSystem* AudioSystem::Of(World& world) { return world.GetSystem<AudioSystem>(); }

double AudioSystem::Now() const { return world_.time().unscaled_time; }

bool AudioSystem::Alive(const Voice& v) const {
  return v.source && backend_->Playing(v.channel, *v.clip, v.loop, Now() - v.started);
}

void AudioSystem::SetMaxVoices(int count) {
  // Voice channels are used directly as mixer channels, so the limit cannot exceed what the device
  // has allocated.
  int limit = silent_ ? 64 : AudioDevice::channels();
  max_voices_ = std::clamp(count, 1, std::max(1, limit));
  std::erase_if(voices_, [&](const Voice& v) {
    // Chosen by channel, not by priority: lowering the limit from 32 to 8 stops the voices on
    // channels 8 to 31. Play indexes a table of max_voices_ entries by channel and relies on this.
    if (v.channel < max_voices_) return false;
    backend_->Stop(v.channel);
    return true;
  });
}

int AudioSystem::playingVoices() const {
  return int(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return Alive(v); }));
}

// Computes the gain as volume times one-shot scale times listener volume, then fades it by
// distance as far as the blend asks. With neither a listener nor a camera, the ear sits at the
// origin with +x to its right.
void AudioSystem::Gain(const Voice& v, float& gain, float& pan) const {
  const AudioSource& s = *v.source;
  gain = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f) * v.scale * ListenerVolume();
  pan = 0;
  const float blend = std::clamp(s.spatial_blend, 0.0f, 1.0f);
  if (blend <= 0) return;
  glm::vec3 ear(0.0f), right(1, 0, 0);
  AudioListener* listener = nullptr;
  // The enabled listener that was added earliest wins.
  for (AudioListener* l : listeners_)
    if (l->isActiveAndEnabled()) {
      listener = l;
      break;
    }
  if (listener) {
    ear = listener->transform().position();
    right = listener->transform().right();
  } else if (Camera* cam = Camera::main()) {
    ear = cam->transform().position();
    right = cam->transform().right();
  }
  const glm::vec3 to = s.transform().position() - ear;
  const float d = glm::length(to);
  // With a min_distance of 0, near / d would be 0 and silence the source at every distance.
  const float near = std::max(1e-3f, s.min_distance);
  float fall = d <= near ? 1.0f : d >= s.max_distance ? 0.0f : near / d;
  // With min_distance 1 and d 4, fall is 0.25; a blend of 0.5 then scales the gain by 0.5 + 0.5 *
  // 0.25 = 0.625.
  gain *= 1.0f - blend + blend * fall;
  // Skipped when source and ear coincide, where there is no direction and to / d would divide by
  // zero.
  if (d > 1e-4f) pan = std::clamp(glm::dot(to / d, right), -1.0f, 1.0f) * blend;
}

bool AudioSystem::Play(AudioSource& source, std::shared_ptr<AudioClip> clip, bool one_shot, float scale) {
  if (!clip) return false;
  // Play restarts the source's own clip; one-shots come on top.
  if (!one_shot)
    std::erase_if(voices_, [&](const Voice& v) {
      if (v.source != &source || v.one_shot) return false;
      backend_->Stop(v.channel);
      return true;
    });
  // Ended voices may still be listed until EndFrame; dropping them here frees their channels for
  // this request.
  std::erase_if(voices_, [&](const Voice& v) { return !Alive(v); });
  // Loop and priority are copied at the start, so changing them on the source does not affect a
  // voice already playing. One-shots never loop.
  Voice voice{next_id_++, &source, std::move(clip), one_shot, !one_shot && source.loop, scale,
              std::clamp(source.priority, 0, 256), Now(), -1};
  std::vector<bool> used(size_t(max_voices_), false);
  for (const Voice& v : voices_) used[size_t(v.channel)] = true;
  for (int c = 0; c < max_voices_ && voice.channel < 0; ++c)
    if (!used[size_t(c)]) voice.channel = c;
  if (voice.channel < 0) {
    // Every voice is busy: take the least important one's, the oldest among equals.
    auto victim = voices_.end();
    for (auto it = voices_.begin(); it != voices_.end(); ++it)
      if (victim == voices_.end() || it->priority > victim->priority ||
          (it->priority == victim->priority && it->started < victim->started))
        victim = it;
    // With voices at 128, 200 and 200 playing, a new 150 replaces the older 200, while a new 220
    // is refused. An equal priority is enough to take over.
    if (victim == voices_.end() || victim->priority < voice.priority) return false;
    backend_->Stop(victim->channel);
    voice.channel = victim->channel;
    voices_.erase(victim);
  }
  float gain, pan;
  Gain(voice, gain, pan);
  if (!backend_->Start(voice.channel, *voice.clip, voice.loop, gain, pan)) return false;
  voices_.push_back(std::move(voice));
  return true;
}

void AudioSystem::StopAll(AudioSource& source) {
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.source != &source) return false;
    backend_->Stop(v.channel);
    return true;
  });
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
  for (const Voice& v : voices_)
    if (v.source == &source && Alive(v)) return true;
  return false;
}

float AudioSystem::PlayTime(const AudioSource& source) const {
  // Play leaves at most one voice per source that is not a one-shot, so the first match is the
  // one.
  for (const Voice& v : voices_)
    if (v.source == &source && !v.one_shot && Alive(v)) {
      double t = Now() - v.started;
      // A 2 second loop started 5 seconds ago reports 1.
      if (v.loop && v.clip->length > 0) t = std::fmod(t, double(v.clip->length));
      return float(t);
    }
  return 0.0f;
}

void AudioSystem::Render() {
  // Recomputed on each call, so moving the source or listener, muting, or changing the volume
  // reaches voices already playing. A muted voice keeps its channel.
  for (const Voice& v : voices_) {
    if (!v.source) continue;
    float gain, pan;
    Gain(v, gain, pan);
    backend_->SetGain(v.channel, gain, pan);
  }
}

void AudioSystem::EndFrame() { std::erase_if(voices_, [&](const Voice& v) { return !Alive(v); }); }

}  // namespace engine
