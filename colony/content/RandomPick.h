#pragma once
// Uniform picks from authored lists, shared by the random groups of content.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/Random.h"

namespace Quarrow {

// Groups may contain groups; a chain deeper than this is taken for a group that contains
// itself, and yields nothing.
constexpr int kMaxGroupDepth = 16;

// A uniformly random element of `values` (empty entries included, as authored); none when empty.
template <class T>
std::shared_ptr<T> PickRandom(const std::vector<std::shared_ptr<T>>& values) {
  if (values.empty()) return nullptr;
  return values[engine::Random::Range(0, static_cast<int>(values.size()))];
}

// A uniformly random element among those of `values` that are not in `existing` (by identity);
// none when every element is.
template <class T, class E>
std::shared_ptr<T> PickRandomUnique(const std::vector<std::shared_ptr<T>>& values,
                                    const std::vector<std::shared_ptr<E>>& existing) {
  std::vector<std::shared_ptr<T>> left;
  for (const auto& v : values) {
    bool taken = std::any_of(existing.begin(), existing.end(),
                             [&](const std::shared_ptr<E>& e) { return e.get() == v.get(); });
    if (!taken) left.push_back(v);
  }
  return PickRandom(left);
}

}  // namespace Quarrow
