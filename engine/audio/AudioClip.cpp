/*
 * Reads WAV files into shared clips and builds silent ones in memory. Load checks the name, reads
 * the file, has ParseWav fill in the format and length, then keeps the whole file in the clip's
 * bytes. Silent fills the same fields directly and takes its bytes from WavBytes, so both kinds
 * carry a complete WAV image.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <map>

#include "engine/content/Content.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
uint32_t U32(std::string_view b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

// Builds a 16-bit mono PCM file whose samples are all zero. Each frame takes 2 bytes, so 22050
// frames give 44100 data bytes and a RIFF size of 44136, which leaves out the first 8 bytes.
std::string WavBytes(int frequency, size_t frames) {
  const uint32_t data = uint32_t(frames * 2);
  std::string out;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF)); };
  auto u16 = [&](uint16_t v) { out.push_back(char(v & 0xFF)); out.push_back(char(v >> 8)); };
  out += "RIFF";
  u32(36 + data);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(uint32_t(frequency));
  u32(uint32_t(frequency * 2));
  u16(2);
  u16(16);
  out += "data";
  u32(data);
  out.append(data, '\0');
  return out;
}
}  // namespace

bool AudioClip::ParseWav(std::string_view b, AudioClip& out, std::string& error) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
    error = "not a WAV file";
    return false;
  }
  bool have_format = false;
  int format = 0, block = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string_view id = b.substr(at, 4);
    const uint32_t size = U32(b, at + 4);
    const size_t body = at + 8;
    // Compared by subtraction, as body is at most b.size() here; body + size could wrap where
    // size_t is 32 bits.
    if (size > b.size() - body) {
      error = "a chunk runs past the end of the file";
      return false;
    }
    if (id == "fmt " && size >= 16) {
      format = U16(b, body);
      out.channels = U16(b, body + 2);
      out.frequency = int(U32(b, body + 4));
      block = U16(b, body + 12);
      out.bits = U16(b, body + 14);
      have_format = true;
    } else if (id == "data") {
      if (!have_format) {
        error = "the data comes before the format";
        return false;
      }
      // Passing this leaves block between 1 and 4 and the frequency non-zero, which the divisions
      // below need.
      if (format != 1 || (out.bits != 8 && out.bits != 16) || out.channels < 1 || out.channels > 2 ||
          out.frequency < 1000 || out.frequency > 192000 || block != out.channels * out.bits / 8) {
        error = "only 8- or 16-bit PCM, mono or stereo, is played";
        return false;
      }
      out.frames = size / size_t(block);
      out.length = float(double(out.frames) / out.frequency);
      return true;
    }
    // Chunks start on even offsets, so an odd size is followed by a pad byte: a 5-byte body moves
    // on by 6.
    at = body + size + (size & 1);
  }
  error = "no sound data";
  return false;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) {
  static std::map<std::string, std::shared_ptr<AudioClip>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<AudioClip> clip;
  if (name.empty() || name.find("..") != std::string::npos || name[0] == '/') {
    Log::Warning("Sound name \"" + name + "\" refused");
  } else if (auto bytes = Content::ReadFile("sounds/" + name + ".wav")) {
    auto made = std::make_shared<AudioClip>();
    std::string error;
    if (ParseWav(*bytes, *made, error)) {
      made->name = name;
      made->bytes = std::move(*bytes);
      clip = made;
    } else {
      Log::Warning("Sound \"" + name + "\": " + error);
    }
  } else {
    Log::Warning("Sound \"" + name + "\" not found under sounds/");
  }
  // Failures are cached as null too, so a missing sound is read and logged once, and a file added
  // later is not noticed.
  cache[name] = clip;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silent(const std::string& name, float seconds, int frequency) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->frequency = frequency;
  clip->channels = 1;
  clip->bits = 16;
  // Rounds to the nearest frame, with negative lengths giving none: 0.125 s at 22050 is 2756.25,
  // so 2756 frames. The length is then worked out from the frames, not from seconds.
  clip->frames = size_t(std::max(0.0f, seconds) * float(frequency) + 0.5f);
  clip->length = float(double(clip->frames) / frequency);
  clip->bytes = WavBytes(frequency, clip->frames);
  return clip;
}

}  // namespace engine
