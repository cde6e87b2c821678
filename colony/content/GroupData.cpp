/*
 * Registers the group tag type with the engine under its name.
 */
#include "colony/content/GroupData.h"

namespace Quarrow {
ENGINE_REGISTER_TYPE(GroupData, "GroupData");
}  // namespace Quarrow
