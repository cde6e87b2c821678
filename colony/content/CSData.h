#pragma once
// The root of every colony content definition: a shared, read-only asset with no fields of its
// own. Definitions are compared by identity, never by id.
#include "engine/content/Asset.h"

namespace Quarrow {

class CSData : public engine::Asset {
 public:
  ~CSData() override = 0;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Asset::Describe(t);
  }
};

inline CSData::~CSData() = default;

}  // namespace Quarrow
