/*
 * Keeps custom values of objects in the world state, under a key made from the object's id and a
 * tag. The value type selects the dictionary, so an int and a string under one key do not collide.
 * Without a save or a key, loads come back empty and writes do nothing.
 */
#include "colony/core/SubValue.h"

#include <type_traits>

#include "colony/core/UniqueID.h"
#include "colony/state/SaveData.h"

namespace Quarrow {
namespace {

// The world state's dictionary of custom values of T.
template <class T>
Dictionary<std::string, T>& ValuesOf(SaveData& save) {
  // The branches return different types, so the choice has to be made at compile time.
  if constexpr (std::is_same_v<T, int>) return save.unique_ints;
  else if constexpr (std::is_same_v<T, float>) return save.unique_floats;
  else return save.unique_strings;
}

// The sub-id of `tag`, "" without an id; through the id's cache, so RemoveAllSubUIDs knows it.
std::string KeyOf(UniqueID* id, const char* tag) { return id && id->HasUID() ? id->GetSubUID(tag) : std::string(); }

}  // namespace

template <class T>
std::optional<T> SubValue<T>::Load(UniqueID* id) const {
  SaveData* save = SaveData::Get();
  const std::string key = KeyOf(id, tag_);
  if (!save || key.empty()) return std::nullopt;
  const Dictionary<std::string, T>& values = ValuesOf<T>(*save);
  // Tells a stored 0 or empty string from a missing entry, which GetOr alone would not.
  if (!values.Contains(key)) return std::nullopt;
  return values.GetOr(key, T{});
}

template <class T>
bool SubValue<T>::LoadInto(UniqueID* id, T& value) const {
  std::optional<T> stored = Load(id);
  // When nothing is stored, value keeps what the caller put there, which can serve as a default.
  if (stored) value = std::move(*stored);
  return stored.has_value();
}

template <class T>
void SubValue<T>::Store(UniqueID* id, const T& value) const {
  SaveData* save = SaveData::Get();
  const std::string key = KeyOf(id, tag_);
  if (save && !key.empty()) ValuesOf<T>(*save).Set(key, value);
}

template <class T>
void SubValue<T>::Remove(UniqueID* id) const {
  SaveData* save = SaveData::Get();
  const std::string key = KeyOf(id, tag_);
  if (save && !key.empty()) ValuesOf<T>(*save).Remove(key);
}

// The member bodies are visible only in this file, so a further type needs its own instantiation
// here as well as a dictionary in ValuesOf.
template class SubValue<int>;
template class SubValue<float>;
template class SubValue<std::string>;

}  // namespace Quarrow
