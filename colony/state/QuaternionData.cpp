/*
 * Converts a stored quaternion for glm and prints it.
 */
#include "colony/state/QuaternionData.h"

#include <cmath>

#include "engine/core/Format.h"

namespace Quarrow {

glm::quat QuaternionData::ToRotation() const {
  float n = x * x + y * y + z * z + w * w;
  // Written as a negation so NaN fails too; squares overflowing to infinity also give identity.
  if (!(n > 0.0f) || !std::isfinite(n)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::quat(w, x, y, z);  // glm takes w first
}

std::string QuaternionData::ToString() const { return engine::format("[{0}, {1}, {2}, {3}]", x, y, z, w); }

}  // namespace Quarrow
