// Any bytes as an input script (quarrow --input FILE): parsed with the nesting limit and read
// event by event, or refused with a reason.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Json json;
  std::string error;
  if (!engine::ParseJsonLimited(std::string_view(reinterpret_cast<const char*>(data), size), json, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  engine::ScriptedInput script;
  if (!engine::ScriptedInput::FromJson(json, script, error)) {
    if (error.empty() || script.size() != 0) std::abort();  // refused whole, with a reason
  }
  return 0;
}
