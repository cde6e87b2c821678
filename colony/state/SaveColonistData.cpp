#include "colony/state/SaveColonistData.h"

#include <cmath>
#include <limits>

namespace Quarrow {

int SaveColonistData::GetXPI(const std::string& id) const {
  // A value read from a file can be anything; outside int the cast would be undefined.
  const float xp = std::floor(GetXP(id));
  if (std::isnan(xp)) return 0;
  if (xp >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (xp < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(xp);
}

void SaveColonistData::AddXP(const std::string& id, float value) {
  if (float* xp = xps.Find(id)) *xp += value;
}

}  // namespace Quarrow
