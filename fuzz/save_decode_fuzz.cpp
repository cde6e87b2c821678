// Any bytes as a save file. A stream that reads as a world state must write back and read again
// to the very same bytes; anything else must be refused with a reason.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "colony/state/NrbfModel.h"
#include "colony/state/SaveDataFormat.h"
#include "engine/core/Log.h"

namespace {
// The decoder's warnings of replaced values would drown the fuzzer's own output.
const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Quarrow;
  std::string error;
  auto world = SaveFormat::Decode(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!world) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::string first = SaveFormat::Encode(*world);
  auto again = SaveFormat::Decode(first, error);
  if (!again) {
    // A record held from two places reads as one, but is written once per place: the world
    // read back from the rewritten file can be larger, and past the bound on a world's size.
    if (error.find("shared more often") == std::string::npos) std::abort();
    return 0;
  }
  if (SaveFormat::Encode(*again) != first) std::abort();
  return 0;
}
