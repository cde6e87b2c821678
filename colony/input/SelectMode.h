#pragma once
// What a click on the world does: pick and order (Select) or place the preview being built (Build).
#include <cstdint>
#include <utility>

#include "engine/core/Reflection.h"

namespace Quarrow {

enum class SelectMode : int32_t { Select = 0, Build = 10 };

}  // namespace Quarrow

template <>
struct engine::EnumNames<Quarrow::SelectMode> {
  static constexpr std::pair<const char*, Quarrow::SelectMode> values[] = {
      {"Select", Quarrow::SelectMode::Select},
      {"Build", Quarrow::SelectMode::Build},
  };
};
