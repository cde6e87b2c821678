// Any bytes as the bunker-days save. What reads, whole or in part, must write back as a save that
// reads whole, without a problem, to the very same text; anything else must be refused with a reason.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "days/GameSaveCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const GameSaveReading read = GameSaveCodec::Read(std::string_view(reinterpret_cast<const char*>(data), size));
  if (read.outcome == GameSaveReading::Outcome::Unreadable) {
    if (read.error.empty() && size > 0) std::abort();
    return 0;
  }
  const std::string first = GameSaveCodec::Write(read.data, &read.present);
  const GameSaveReading again = GameSaveCodec::Read(first);
  if (again.outcome != GameSaveReading::Outcome::Read || !again.problems.empty()) std::abort();
  if (GameSaveCodec::Write(again.data, &again.present) != first) std::abort();
  return 0;
}
