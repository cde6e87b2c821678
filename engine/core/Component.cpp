/*
 * Forwards enabling and routines to the owner's World, after checking that the component is in a
 * state to take them.
 */
#include "engine/core/Component.h"

#include "engine/core/EngineWalk.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_REGISTER_TYPE(Component, "Component");

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::name() const { return owner_->name(); }

void Component::SetEnabled(bool enabled) {
  // Before creation or after removal only the flag changes; no hook runs.
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!created_ || removed_ || !owner_) return;
  World& world = owner_->world();
  // OnEnable and OnDisable are game code, so a scene load they ask for must wait.
  EngineWalk walk(world);
  if (enabled) {
    // live_enabled_ prevents a second OnEnable without an OnDisable between.
    if (owner_->activeInHierarchy() && !live_enabled_) world.EnableComponent(*this);
  } else if (live_enabled_) {
    world.DisableComponent(*this);
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && created_ && !removed_ && owner_ && owner_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
  // 0 means that no routine is left running.
  if (!owner_ || removed_) return 0;
  if (!owner_->activeInHierarchy()) {
    Log::Warning("Routine not started: \"" + owner_->name() + "\" is inactive");
    return 0;
  }
  return owner_->world().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  if (owner_) owner_->world().StopRoutine(id);
}

void Component::StopAllRoutines() {
  if (owner_) owner_->world().StopRoutinesOf(*this);
}

}  // namespace engine
