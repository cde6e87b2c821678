// Any bytes as a language's texts (text/scenario_<code>.json): the service loads what is one JSON
// object of texts, leaves the dictionary empty otherwise, and answers every look-up.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "fuzz_files.h"
#include "shell/LocalizationManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Content::SetRoot(fuzz::Folder());
  engine::Log::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Write("text/scenario_fz.json", std::string_view(reinterpret_cast<const char*>(data), size));
  engine::Content::ClearCache();
  auto texts = std::make_shared<LocalizationManager>();
  texts->LoadLocalizedText("fz");
  for (const auto& [key, text] : texts->localizedText)
    if (texts->GetLocalizedValue(key) != text) std::abort();
  (void)texts->GetLocalizedValue("day_1_intro");
  return 0;
}
