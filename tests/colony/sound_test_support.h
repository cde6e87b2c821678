#pragma once
// Sound files made in the tests, so content can name real clips.
#include <cstdint>
#include <string>

namespace Quarrow::Testing {

// A sound file of `seconds` of silence, 8 kHz mono 8-bit.
inline std::string SilentWav(float seconds) {
  const uint32_t samples = static_cast<uint32_t>(8000 * seconds);
  std::string out;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF); };
  auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF); };
  out += "RIFF";
  u32(36 + samples);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(8000);
  u16(1);
  u16(8);
  out += "data";
  u32(samples);
  out.append(samples, static_cast<char>(128));
  return out;
}

}  // namespace Quarrow::Testing
