/*
 * Plays voices through SDL2_mixer and owns the one device the whole process shares. Open starts
 * SDL audio, then the mixer, then the backend, and Close takes them down in the opposite order.
 * The backend decodes a clip on its first Start and keeps the chunk until the device closes.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kChannels = 32;

// Every source plays chunks on channels reserved for it; the mixer's single music stream is
// never used, so music has voices and volumes like any other sound.
class MixerBackend : public AudioBackend {
 public:
  ~MixerBackend() override {
    // Halted first, so no channel is still reading a chunk while it is freed.
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_) Mix_FreeChunk(chunk);
  }
  bool Start(int channel, const AudioClip& clip, bool loop, float gain, float pan) override {
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return false;
    // Set before playing, so the sound does not begin at the gain the channel's previous voice
    // left.
    SetGain(channel, gain, pan);
    return Mix_PlayChannel(channel, chunk, loop ? -1 : 0) >= 0;
  }
  void Stop(int channel) override { Mix_HaltChannel(channel); }
  void SetGain(int channel, float gain, float pan) override {
    Mix_Volume(channel, int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // Only the far side is lowered: pan 0.5 gives left 128 and right 255, pan 0 gives 255 on both.
    Mix_SetPanning(channel, Uint8(std::lround(255 * std::min(1.0f, 1 - p))), Uint8(std::lround(255 * std::min(1.0f, 1 + p))));
  }
  bool Playing(int channel, const AudioClip&, bool, double) override { return Mix_Playing(channel) != 0; }

 private:
  Mix_Chunk* ChunkOf(const AudioClip& clip) {
    auto it = chunks_.find(&clip);
    if (it != chunks_.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes.data(), int(clip.bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    // The null is cached as well, so a clip that fails is logged once and not decoded again.
    if (!chunk) Log::Warning("Sound \"" + clip.name + "\" cannot be decoded: " + std::string(Mix_GetError()));
    // Clips are cached for the whole run, so the address stays theirs.
    chunks_[&clip] = chunk;
    return chunk;
  }
  std::map<const AudioClip*, Mix_Chunk*> chunks_;
};

std::unique_ptr<MixerBackend>& Device() {
  static std::unique_ptr<MixerBackend> device;
  return device;
}

}  // namespace

bool AudioDevice::Open() {
  if (Device()) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No sound: ") + SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("No sound: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(kChannels);
  Device() = std::make_unique<MixerBackend>();
  return true;
}

void AudioDevice::Close() {
  if (!Device()) return;
  // The backend's destructor calls the mixer, so it must run before Mix_CloseAudio.
  Device().reset();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::IsOpen() { return Device() != nullptr; }
int AudioDevice::channels() { return kChannels; }
AudioBackend* AudioDevice::Backend() { return Device().get(); }

}  // namespace engine
