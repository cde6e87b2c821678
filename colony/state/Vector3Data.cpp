/*
 * Formats a stored position as bracketed text through the engine's formatter.
 */
#include "colony/state/Vector3Data.h"

#include "engine/core/Format.h"

namespace Quarrow {

std::string Vector3Data::ToString() const { return engine::format("[{0}, {1}, {2}]", x, y, z); }

}  // namespace Quarrow
