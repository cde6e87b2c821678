// The ray look-up of Selectable, apart because it is the one that needs the physics.
#include "colony/world/Selectable.h"
#include "engine/physics/Physics.h"

namespace Quarrow {

Selectable* Selectable::GetRaycast(const engine::Ray& ray) {
  for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray.origin, ray.direction))
    if (engine::GameObject* object = hit.game_object.get())
      if (Selectable* select = object->GetComponent<Selectable>()) return select;
  return nullptr;
}

}  // namespace Quarrow
