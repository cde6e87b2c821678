#pragma once
// A random choice among several spawnables.
#include <memory>
#include <vector>

#include "colony/content/SpawnData.h"

namespace Quarrow {

class SpawnGroupData : public SpawnData {
 public:
  std::vector<std::shared_ptr<SpawnData>> values;

  // A uniformly random element of `values`; none when it is empty.
  std::shared_ptr<SpawnData> GetRandomData() const;
  // A uniformly random element of `values` not in `existing`; none when all are.
  std::shared_ptr<SpawnData> GetRandomUniqueData(const std::vector<std::shared_ptr<SpawnData>>& existing) const;
  // The spawnable to create for `data`: itself unless it is a group, otherwise a random member,
  // resolved again. None for an empty group, or for groups nested deeper than kMaxGroupDepth
  // (a group that contains itself).
  static std::shared_ptr<SpawnData> ResolveRandom(const std::shared_ptr<SpawnData>& data);

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    SpawnData::Describe(t);
    t.Field("values", &SpawnGroupData::values);
  }
};

}  // namespace Quarrow
