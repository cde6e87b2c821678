// Any bytes as the preference store's file: whatever it holds, the store reads what it can, a
// value set afterwards is written and read back, and nothing crashes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QUARROW_DATA_DIR", fuzz::Folder().c_str(), 1);
  engine::Log::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using engine::Preferences;
  fuzz::Empty("");
  fuzz::Write("preferences.json", std::string_view(reinterpret_cast<const char*>(data), size));
  Preferences::Reload();
  // Every kind of look-up, of a key the file may or may not hold.
  for (const char* key : {"last_save_colony", "CurrentOxygen", "a", ""}) {
    (void)Preferences::GetString(key, "none");
    (void)Preferences::GetInt(key, -1);
    (void)Preferences::GetFloat(key, -1.0f);
    (void)Preferences::HasKey(key);
  }
  Preferences::SetString("fuzz", "kept \xe2\x9c\x93");
  Preferences::SetInt("fuzz_int", 7);
  if (!Preferences::Flush()) std::abort();
  Preferences::Reload();
  if (Preferences::GetString("fuzz") != "kept \xe2\x9c\x93" || Preferences::GetInt("fuzz_int") != 7) std::abort();
  return 0;
}
