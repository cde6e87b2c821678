#pragma once
// Which side an object is on. Attacks only go between sides (the attack rules decide who fights
// whom); an object that cannot be attacked is never a target.
#include <cstdint>
#include <utility>

#include "engine/core/Reflection.h"

namespace Quarrow {

enum class AttackTeam : int32_t {
  Neutral = 0,
  Ally = 10,
  Enemy = 20,
  CantBeAttacked = 50,
};

}  // namespace Quarrow

template <>
struct engine::EnumNames<Quarrow::AttackTeam> {
  static constexpr std::pair<const char*, Quarrow::AttackTeam> values[] = {
      {"Neutral", Quarrow::AttackTeam::Neutral},
      {"Ally", Quarrow::AttackTeam::Ally},
      {"Enemy", Quarrow::AttackTeam::Enemy},
      {"CantBeAttacked", Quarrow::AttackTeam::CantBeAttacked},
  };
};
