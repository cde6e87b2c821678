#pragma once
// A colonist kind's starting level on one experience track.
#include <string>

#include "engine/core/Reflection.h"

namespace Quarrow {

struct ColonistLevelData {
  std::string id;  // a LevelData id
  int level = 0;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    t.Field("id", &ColonistLevelData::id);
    t.Field("level", &ColonistLevelData::level);
  }
};

}  // namespace Quarrow
