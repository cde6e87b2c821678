#pragma once
// A count per shared definition, keyed by identity, in the order the keys were first added
// (cost panels list them in that order).
#include <memory>
#include <utility>
#include <vector>

#include "colony/content/IntMath.h"

namespace Quarrow {

template <class K>
class AssetCounts {
 public:
  using Entry = std::pair<std::shared_ptr<K>, int>;

  // counts[key] += n, a missing key counting as 0.
  void Add(const std::shared_ptr<K>& key, int n) {
    for (Entry& e : entries_)
      if (e.first == key) {
        e.second = AddClamped(e.second, n);
        return;
      }
    entries_.emplace_back(key, n);
  }
  // 0 when absent.
  int Get(const K* key) const {
    for (const Entry& e : entries_)
      if (e.first.get() == key) return e.second;
    return 0;
  }
  bool Contains(const K* key) const {
    for (const Entry& e : entries_)
      if (e.first.get() == key) return true;
    return false;
  }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace Quarrow
