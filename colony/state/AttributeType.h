#pragma once
// Colonist and colony attributes, also the effects of consumables. The numbers are stored in
// save files, so they never change.
#include <cstdint>

namespace Quarrow {

enum class AttributeType : int32_t {
  None = 0,
  Health = 2,
  Energy = 3,
  Happiness = 4,
  Hunger = 6,
  Thirst = 8,
  Heat = 10,
};

}  // namespace Quarrow
