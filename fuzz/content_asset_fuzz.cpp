// Any bytes as a content asset (assets/<kind>/<name>.json): an asset of a known type with its
// fields read, or nothing (logged), whatever the "@type" names and its fields hold.
#include <cstdint>
#include <string_view>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Content::SetRoot(fuzz::Folder());
  engine::Log::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The same bytes as two assets: fields that refer to another asset by path find one.
  fuzz::Write("assets/fuzz/a.json", bytes);
  fuzz::Write("assets/fuzz/b.json", bytes);
  engine::Content::ClearCache();
  (void)engine::Content::LoadAsset("fuzz/a");
  (void)engine::Content::LoadAll<engine::Asset>("fuzz");
  engine::Content::ClearCache();
  return 0;
}
