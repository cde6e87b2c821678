#include "engine/platform/Preferences.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

using Json = nlohmann::json;

struct Store {
  bool loaded = false;
  bool dirty = false;
  std::string path;
  Json values = Json::object();
};

Store& state() {
  static Store store;
  return store;
}

std::string StorePath() { return PersistentDataPath() + "/preferences.json"; }

Store& Loaded() {
  Store& s = state();
  if (s.loaded) return s;
  s.loaded = true;
  s.dirty = false;
  s.path = StorePath();
  s.values = Json::object();
  if (!FileExists(s.path)) {
    Log::Warning("Preferences: no file at " + s.path + ", starting with an empty store");
    return s;
  }
  std::optional<std::string> text = ReadFile(s.path);
  if (!text) {
    Log::Warning("Preferences: cannot read " + s.path + " (" + LastFileError() + "), starting with an empty store");
    return s;
  }
  Json parsed = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::Warning("Preferences: " + s.path + " is corrupt, starting with an empty store");
    return s;
  }
  s.values = std::move(parsed);
  return s;
}

void Set(const std::string& key, Json value) {
  Store& s = Loaded();
  s.values[key] = std::move(value);
  s.dirty = true;
}

}  // namespace

int Preferences::GetInt(const std::string& key, int fallback) {
  const Json& values = Loaded().values;
  auto it = values.find(key);
  if (it == values.end() || !it->is_number_integer()) return fallback;
  // An edited file may hold a number beyond int; such a value is not one we wrote.
  if (it->is_number_unsigned()) {
    auto v = it->get<uint64_t>();
    return v <= static_cast<uint64_t>(INT32_MAX) ? static_cast<int>(v) : fallback;
  }
  auto v = it->get<int64_t>();
  return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int>(v) : fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) {
  const Json& values = Loaded().values;
  auto it = values.find(key);
  if (it == values.end() || !it->is_number()) return fallback;
  double v = it->get<double>();
  return std::fabs(v) <= std::numeric_limits<float>::max() ? static_cast<float>(v) : fallback;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
  const Json& values = Loaded().values;
  auto it = values.find(key);
  if (it == values.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

void Preferences::SetInt(const std::string& key, int value) { Set(key, Json(static_cast<int64_t>(value))); }

// Stored as the exact double of the float, so the value reads back bit for bit.
void Preferences::SetFloat(const std::string& key, float value) { Set(key, Json(static_cast<double>(value))); }

void Preferences::SetString(const std::string& key, const std::string& value) { Set(key, Json(value)); }

bool Preferences::HasKey(const std::string& key) { return Loaded().values.contains(key); }

void Preferences::DeleteKey(const std::string& key) {
  Store& s = Loaded();
  if (s.values.erase(key) > 0) s.dirty = true;
}

void Preferences::DeleteAll() {
  Store& s = Loaded();
  s.values = Json::object();
  s.dirty = true;
}

bool Preferences::Flush() {
  Store& s = state();
  if (!s.loaded || !s.dirty) return true;
  // Strings are not checked for UTF-8 when set; replacing bad bytes keeps the dump from throwing.
  // The data folder may have been removed since it was read (a player clearing it by hand).
  CreateDirectories(s.path.substr(0, s.path.find_last_of('/')));
  std::string text = s.values.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  if (!WriteFileAtomic(s.path, text)) {
    Log::Warning("Preferences: cannot save " + s.path + " (" + LastFileError() + ")");
    return false;
  }
  s.dirty = false;
  return true;
}

void Preferences::Reload() {
  Store& s = state();
  s.loaded = false;
  s.dirty = false;
  s.values = Json::object();
}

}  // namespace engine
