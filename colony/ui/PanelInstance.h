#pragma once
// How a panel's static `instance` is found: the panel registers itself when created, and when
// none did (a panel authored inactive has had no creation step), the current world's panel of
// that type, also hidden, is found and kept.
#include "engine/core/PerWorld.h"
#include "engine/core/Ref.h"

namespace Quarrow {

template <class T>
T* FindPanelInstance(engine::PerWorld<engine::Ref<T>>& instance) {
  if (!instance)
    if (engine::World* world = engine::World::CurrentOrNull()) instance.Reset(world->FindObjectOfType<T>(true));
  return instance.get();
}

}  // namespace Quarrow
