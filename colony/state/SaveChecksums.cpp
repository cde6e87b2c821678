/*
 * Turns a list of save checksums into text and back, and computes the CRC-32 that both directions
 * need. Text closes its output with a checksum over its own lines, and Parse accepts a text only
 * when that checksum and every entry line hold, so a list is read whole or not at all. The lookup
 * table behind the CRC is built on first use and shared by all later calls.
 */
#include "colony/state/SaveChecksums.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace Quarrow {
namespace {

constexpr std::string_view kFormatLine = "quarrow colony checksums 1\n";
// No save has more generations than this on disk at once.
constexpr size_t kMaxEntries = 8;

const std::array<uint32_t, 256>& Table() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // Works one bit at a time, low bit first, with the polynomial in its bit-reversed form. For
      // i = 128 seven steps only shift, down to 1, and the eighth gives 0xEDB88320.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  return table;
}

std::string Hex(uint32_t v) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(8, '0');
  // Filled from the last digit backwards, so small values keep their leading zeros: 0x1f gives
  // "0000001f". ReadHex relies on the fixed eight digits.
  for (int i = 7; i >= 0; --i, v >>= 4) out[static_cast<size_t>(i)] = kDigits[v & 0xF];
  return out;
}

// Reads "<8 hex digits>" at the start of `s`, moving past it.
bool ReadHex(std::string_view& s, uint32_t& out) {
  if (s.size() < 8) return false;
  // from_chars takes no sign, blank or "0x", and the end check makes all eight characters count as
  // digits.
  auto [end, ec] = std::from_chars(s.data(), s.data() + 8, out, 16);
  if (ec != std::errc() || end != s.data() + 8) return false;
  s.remove_prefix(8);
  return true;
}

}  // namespace

uint32_t Crc32(std::string_view bytes) {
  const auto& table = Table();
  uint32_t c = 0xFFFFFFFFu;
  for (char ch : bytes) c = table[(c ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

SaveChecksum ChecksumOf(std::string_view bytes) { return {Crc32(bytes), bytes.size()}; }

bool SaveChecksums::Contains(const SaveChecksum& c) const {
  return std::find(entries_.begin(), entries_.end(), c) != entries_.end();
}

std::string SaveChecksums::Text() const {
  std::string text(kFormatLine);
  for (const SaveChecksum& e : entries_) text += Hex(e.crc) + " " + std::to_string(e.size) + "\n";
  return text + "end " + Hex(Crc32(text)) + "\n";
}

std::optional<SaveChecksums> SaveChecksums::Parse(std::string_view text) {
  if (!text.starts_with(kFormatLine)) return std::nullopt;
  const size_t end_at = text.rfind("end ");
  // The mark has to start a line after the format line, which also keeps the subtraction for
  // `body` from wrapping.
  if (end_at == std::string_view::npos || end_at < kFormatLine.size() || text[end_at - 1] != '\n') return std::nullopt;
  std::string_view tail = text.substr(end_at + 4);
  uint32_t check = 0;
  if (!ReadHex(tail, check) || tail != "\n" || check != Crc32(text.substr(0, end_at))) return std::nullopt;
  std::vector<SaveChecksum> entries;
  std::string_view body = text.substr(kFormatLine.size(), end_at - kFormatLine.size());
  while (!body.empty()) {
    SaveChecksum e;
    // A ninth entry refuses the whole list; it is not cut down to eight.
    if (entries.size() == kMaxEntries || !ReadHex(body, e.crc) || body.empty() || body[0] != ' ') return std::nullopt;
    body.remove_prefix(1);
    // A size too large for 64 bits sets `ec`. Reaching the end of `body` is refused before `*next`
    // is read.
    auto [next, ec] = std::from_chars(body.data(), body.data() + body.size(), e.size);
    if (ec != std::errc() || next == body.data() || next == body.data() + body.size() || *next != '\n') return std::nullopt;
    body.remove_prefix(static_cast<size_t>(next - body.data()) + 1);
    entries.push_back(e);
  }
  return SaveChecksums(std::move(entries));
}

}  // namespace Quarrow
