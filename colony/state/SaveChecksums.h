#pragma once
// The checksums kept beside a save (NAME.colony.sum): one line for each generation of the save
// that may be on disk, so that a save damaged after it was written (a flipped bit, a torn sector)
// is told from a good one. The save file's own bytes stay as they are, so other readers read it
// as before; a save without this file (made by an older build) is read unchecked.
//
// The file is text: a first line naming the format, then "<crc32 in hex> <size>" per generation,
// newest first, then "end <crc32 of everything before it>", so that damage to the list itself is
// seen too (a damaged list checks nothing, as if it were missing).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarrow {

struct SaveChecksum {
  uint32_t crc = 0;
  uint64_t size = 0;
  bool operator==(const SaveChecksum&) const = default;
};

// CRC-32 (the polynomial of zip and PNG) of `bytes`.
uint32_t Crc32(std::string_view bytes);
SaveChecksum ChecksumOf(std::string_view bytes);

class SaveChecksums {
 public:
  SaveChecksums() = default;
  explicit SaveChecksums(std::vector<SaveChecksum> entries) : entries_(std::move(entries)) {}

  // The list in `text`, or nullopt when it is not one (damaged, cut short, another format).
  static std::optional<SaveChecksums> Parse(std::string_view text);
  std::string Text() const;

  bool Matches(std::string_view bytes) const { return Contains(ChecksumOf(bytes)); }
  bool Contains(const SaveChecksum& c) const;
  const std::vector<SaveChecksum>& entries() const { return entries_; }

 private:
  std::vector<SaveChecksum> entries_;
};

}  // namespace Quarrow
