#include "colony/state/SaveColonistData.h"

#include <cmath>

namespace Quarrow {

int SaveColonistData::GetXPI(const std::string& id) const { return static_cast<int>(std::floor(GetXP(id))); }

void SaveColonistData::AddXP(const std::string& id, float value) {
  if (float* xp = xps.Find(id)) *xp += value;
}

}  // namespace Quarrow
