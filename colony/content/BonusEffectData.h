#pragma once
// A temporary bonus on a character: a character holds at most one per bonus type.
#include "colony/content/BonusType.h"

namespace Quarrow {

struct BonusEffectData {
  BonusType type = BonusType::None;
  float value = 0;
  float duration = 0;  // game hours left

  BonusEffectData() = default;
  BonusEffectData(BonusType type_, float value_, float duration_) : type(type_), value(value_), duration(duration_) {}
};

}  // namespace Quarrow
