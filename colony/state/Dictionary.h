#pragma once
// The world state's dictionary: keys in the order they were first added (the order in which
// the game visits entries, e.g. when re-creating saved objects), constant-time look-up, and a
// modification counter that the save file records. A pointer or reference to a value stays
// valid only until the next insertion.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quarrow {

template <class K, class V>
class Dictionary {
 public:
  using Entry = std::pair<const K, V>;

  Dictionary() = default;
  Dictionary(std::initializer_list<std::pair<K, V>> init) {
    for (auto& [k, v] : init) Set(k, v);
  }

  size_t size() const { return index_.size(); }
  bool empty() const { return index_.empty(); }
  // Bumped by every change; written to the file as the dictionary's version.
  int32_t version() const { return version_; }
  void SetVersion(int32_t v) { version_ = v; }

  bool Contains(const K& key) const { return index_.count(key) != 0; }

  V* Find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &slots_[it->second]->second;
  }
  const V* Find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &slots_[it->second]->second;
  }

  // The stored value, or `fallback` when absent.
  V GetOr(const K& key, V fallback) const {
    const V* v = Find(key);
    return v ? *v : fallback;
  }

  // The entry under `key`, added with a default value when absent.
  V& operator[](const K& key) {
    if (V* v = Find(key)) return *v;
    return Insert(key, V{});
  }

  V& Set(const K& key, V value) {
    if (V* v = Find(key)) {
      *v = std::move(value);
      ++version_;
      return *v;
    }
    return Insert(key, std::move(value));
  }

  // Adds a key that is not present yet; false (and no change) when it is.
  bool Add(const K& key, V value) {
    if (Contains(key)) return false;
    Insert(key, std::move(value));
    return true;
  }

  bool Remove(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    slots_[it->second].reset();
    index_.erase(it);
    ++dead_;
    ++version_;
    if (dead_ > 16 && dead_ > index_.size()) Compact();
    return true;
  }

  void Clear() {
    slots_.clear();
    index_.clear();
    dead_ = 0;
    ++version_;
  }

  template <class Slot, class E>
  class Iterator {
   public:
    using value_type = E;
    using difference_type = std::ptrdiff_t;
    Iterator(Slot* at, Slot* end) : at_(at), end_(end) { Skip(); }
    E& operator*() const { return **at_; }
    E* operator->() const { return &**at_; }
    Iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    bool operator==(const Iterator& o) const { return at_ == o.at_; }
    bool operator!=(const Iterator& o) const { return at_ != o.at_; }

   private:
    void Skip() {
      while (at_ != end_ && !at_->has_value()) ++at_;
    }
    Slot* at_;
    Slot* end_;
  };
  using iterator = Iterator<std::optional<Entry>, Entry>;
  using const_iterator = Iterator<const std::optional<Entry>, const Entry>;

  iterator begin() { return {slots_.data(), slots_.data() + slots_.size()}; }
  iterator end() { return {slots_.data() + slots_.size(), slots_.data() + slots_.size()}; }
  const_iterator begin() const { return {slots_.data(), slots_.data() + slots_.size()}; }
  const_iterator end() const { return {slots_.data() + slots_.size(), slots_.data() + slots_.size()}; }

  bool operator==(const Dictionary& o) const {
    if (size() != o.size()) return false;
    auto a = begin();
    auto b = o.begin();
    for (; a != end(); ++a, ++b)
      if (!(a->first == b->first) || !(a->second == b->second)) return false;
    return true;
  }

 private:
  V& Insert(const K& key, V value) {
    index_.emplace(key, slots_.size());
    slots_.emplace_back(std::in_place, key, std::move(value));
    ++version_;
    return slots_.back()->second;
  }

  void Compact() {
    std::vector<std::optional<Entry>> live;
    live.reserve(index_.size());
    for (auto& slot : slots_)
      if (slot) live.emplace_back(std::in_place, slot->first, std::move(slot->second));
    slots_ = std::move(live);
    index_.clear();
    for (size_t i = 0; i < slots_.size(); ++i) index_.emplace(slots_[i]->first, i);
    dead_ = 0;
  }

  std::vector<std::optional<Entry>> slots_;
  std::unordered_map<K, size_t> index_;
  size_t dead_ = 0;
  int32_t version_ = 0;
};

}  // namespace Quarrow
