#pragma once
// The persistent preference store: ints, floats and strings by key, kept in
// PersistentDataPath() + "/preferences.json". Reads are served from memory; Flush writes the
// file atomically. Setters mark the store dirty and the engine flushes at the end of a run.
//
// Values are single numbers, strings, flags or null; anything else in the file is dropped with a
// warning. A file that cannot be read or parsed (cut short, garbage, not an object, nested too
// deep, too large) is never written over: it is moved aside as preferences.json.corrupt (then
// .corrupt-2, ...), every setting that still parsed is kept, and the store goes on from those.
#include <string>

namespace engine {

class Preferences {
 public:
  static int GetInt(const std::string& key, int fallback = 0);
  static float GetFloat(const std::string& key, float fallback = 0.0f);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes the store if it changed; false when the write failed (the store stays dirty).
  static bool Flush();
  // Forgets the in-memory copy so the next access reads the file again (tests, data folder change).
  static void Reload();
};

}  // namespace engine
