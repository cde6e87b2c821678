/*
 * Holds the one shared set of hooks, created on first use.
 */
#include "colony/world/WorldHooks.h"

namespace Quarrow {

WorldHooks& WorldHooks::Get() {
  static WorldHooks hooks;
  return hooks;
}

}  // namespace Quarrow
