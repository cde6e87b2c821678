#pragma once
// The shared mechanics of the static content registries: filling one from the packaged
// content, the display order of the sorted ones, and first-match look-ups.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "colony/content/TitleOrder.h"
#include "engine/content/Content.h"

namespace Quarrow {

template <class T>
using Registry = std::vector<std::shared_ptr<T>>;

// Every asset of kind T (subkinds included) under assets/<folder> ("" for all), in path order.
template <class T>
void FillRegistry(Registry<T>& list, const std::string& folder) {
  list = engine::Content::LoadAll<T>(folder);
}

// By sort_order, then by title (culture-aware); equal definitions keep their load order.
template <class T>
void SortRegistry(Registry<T>& list) {
  std::stable_sort(list.begin(), list.end(), [](const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    if (a->sort_order != b->sort_order) return a->sort_order < b->sort_order;
    return TitleLess(a->title, b->title);
  });
}

// The first definition whose id is exactly `id`, or none.
template <class T>
std::shared_ptr<T> FindFirstById(const Registry<T>& list, const std::string& id) {
  for (const auto& d : list)
    if (d && d->id == id) return d;
  return nullptr;
}

// The first definition of kind K (or a subkind of it) whose id is `id`; other kinds are skipped.
template <class K, class T>
std::shared_ptr<K> FindFirstOfKind(const Registry<T>& list, const std::string& id) {
  for (const auto& d : list)
    if (d && d->id == id)
      if (auto k = std::dynamic_pointer_cast<K>(d)) return k;
  return nullptr;
}

}  // namespace Quarrow
