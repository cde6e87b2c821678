#include "engine/platform/Preferences.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// The file is the game's own and small; anything near this size is not one it wrote.
constexpr size_t kMaxFileBytes = size_t{16} << 20;

struct Store {
  bool loaded = false;
  bool dirty = false;
  // The file could not be read and could not be moved aside: it is never written over.
  bool keep_file = false;
  std::string path;
  Json values = Json::object();
};

Store& State() {
  static Store store;
  return store;
}

std::string StorePath() { return PersistentDataPath() + "/preferences.json"; }

// The members of the store's root object, event by event. Values are single numbers, strings,
// flags or null; arrays and objects are dropped.
struct StoreReader {
  Json values = Json::object();
  std::vector<std::string> dropped;  // keys whose value was an array or an object
  bool root_is_object = false;
  std::string error;       // the parser's message
  size_t error_at = 0;     // bytes read when it failed

  bool null() { return Value(nullptr); }
  bool boolean(bool v) { return Value(v); }
  bool number_integer(Json::number_integer_t v) { return Value(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value(v); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return Value(v); }
  bool string(Json::string_t& v) { return Value(std::move(v)); }
  bool binary(Json::binary_t&) { return true; }
  bool start_object(std::size_t) { return Open(true); }
  bool start_array(std::size_t) { return Open(false); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(Json::string_t& k) {
    if (depth_ == 1) key_ = k;
    return true;
  }
  bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception& e) {
    error = e.what();
    error_at = at;
    return false;
  }

 private:
  bool Value(Json v) {
    if (depth_ == 1) values[key_] = std::move(v);
    return true;
  }
  bool Open(bool object) {
    if (++depth_ == 1) {
      root_is_object = object;
      return object;  // a root that is no object holds no settings
    }
    if (depth_ == 2) nested_ = true;
    return true;
  }
  bool Close() {
    if (--depth_ == 1 && nested_) {
      nested_ = false;
      values.erase(key_);
      dropped.push_back(key_);
    }
    return true;
  }

  std::string key_;
  int depth_ = 0;
  bool nested_ = false;
};

bool ReadStore(std::string_view text, StoreReader& reader) {
  return Json::sax_parse(text, &reader, Json::input_format_t::json, /*strict=*/true) && reader.root_is_object;
}

// The settings of a file that breaks off at byte `end`: the members of the root object that a
// comma follows before that point. The member where it breaks may itself be cut short ("12" read
// as "1"), so it is not trusted.
Json Salvage(std::string_view text, size_t end) {
  size_t last_comma = std::string_view::npos;
  int depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size() && i < end; ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      --depth;
    } else if (c == ',' && depth == 1) {
      last_comma = i;
    }
  }
  StoreReader reader;
  if (last_comma == std::string_view::npos) return Json::object();
  std::string whole(text.substr(0, last_comma));
  whole += '}';
  return ReadStore(whole, reader) ? std::move(reader.values) : Json::object();
}

// A file that cannot be used is kept beside the store, never written over: the player's settings
// may still be read out of it.
void SetAside(Store& s, const std::string& reason, Json salvaged) {
  std::optional<std::string> aside = MoveAside(s.path, "corrupt");
  if (!aside) {
    Log::Warning("Preferences: " + s.path + " is corrupt (" + reason + ") and cannot be moved aside (" +
                 LastFileError() + "); it is left as it is and will not be written over");
    s.keep_file = true;
    return;
  }
  const size_t kept = salvaged.size();
  Log::Warning("Preferences: " + s.path + " is corrupt (" + reason + "); kept it as " + *aside + ", " +
               std::to_string(kept) + (kept == 1 ? " setting" : " settings") + " recovered");
  s.values = std::move(salvaged);
  if (kept > 0) {
    // The recovered settings must not live only in memory: the store's file has just moved.
    s.dirty = true;
    Preferences::Flush();
  }
}

Store& Loaded() {
  Store& s = State();
  if (s.loaded) return s;
  s.loaded = true;
  s.dirty = false;
  s.keep_file = false;
  s.path = StorePath();
  s.values = Json::object();
  if (!FileExists(s.path)) {
    Log::Warning("Preferences: no file at " + s.path + ", starting with an empty store");
    return s;
  }
  std::optional<std::string> text = ReadFile(s.path, kMaxFileBytes);
  if (!text) {
    SetAside(s, LastFileError(), Json::object());
    return s;
  }
  std::string reason;
  size_t breaks_at = 0;
  StoreReader reader;
  if (std::optional<JsonTextPosition> deep = FindJsonNestedTooDeep(*text)) {
    reason = DescribeJsonTooDeep(*deep);
    breaks_at = deep->offset;
  } else if (ReadStore(*text, reader)) {
    for (const std::string& key : reader.dropped)
      Log::Warning("Preferences: \"" + key + "\" in " + s.path + " is not a single value; dropped");
    s.values = std::move(reader.values);
    return s;
  } else {
    reason = reader.error.empty() ? "not a JSON object" : reader.error;
    breaks_at = reader.error.empty() ? 0 : reader.error_at;
  }
  SetAside(s, reason, Salvage(*text, breaks_at));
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
  Store& s = State();
  if (!s.loaded || !s.dirty) return true;
  if (s.keep_file) {
    Log::Warning("Preferences: not saved; " + s.path + " could not be read and is not written over");
    return false;
  }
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
  Store& s = State();
  s.loaded = false;
  s.dirty = false;
  s.values = Json::object();
}

}  // namespace engine
