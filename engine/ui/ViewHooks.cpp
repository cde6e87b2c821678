/*
 * Holds the one set of hooks, built on first call so that static initialisers in other files can
 * fill it whatever order they run in.
 */
#include "engine/ui/ViewHooks.h"

namespace engine::ui {

ViewHooks& GetViewHooks() {
  static ViewHooks hooks;
  return hooks;
}

}  // namespace engine::ui
