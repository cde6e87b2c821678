#pragma once
// One loose value a colony object keeps in the world state under a sub-id of its unique id (the id,
// "_" and a tag: "workers", "value", "priority", "selection", "progress", "timer", "hp"): read back
// on the object's first frame, written whenever it is set. Without an id or a world state nothing
// is written and nothing is read back. A component holds one per value:
//   static constexpr SubValue<int> kWorkers{"workers"};
//   kWorkers.LoadInto(id, workers);   // first frame
//   kWorkers.Store(id, workers);      // on every change
#include <optional>
#include <string>

namespace Quarrow {

class UniqueID;

template <class T>  // int, float or std::string
class SubValue {
 public:
  explicit constexpr SubValue(const char* tag) : tag_(tag) {}
  const char* tag() const { return tag_; }

  // The stored value; none when nothing is stored (a stored 0 or "" is a value).
  std::optional<T> Load(UniqueID* id) const;
  // Sets `value` to the stored one when there is one; whether there was.
  bool LoadInto(UniqueID* id, T& value) const;
  void Store(UniqueID* id, const T& value) const;
  // Forgets the stored value (only this type's, under this tag).
  void Remove(UniqueID* id) const;

 private:
  const char* tag_;
};

extern template class SubValue<int>;
extern template class SubValue<float>;
extern template class SubValue<std::string>;

}  // namespace Quarrow
