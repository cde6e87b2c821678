#include "colony/buildings/WorkRoster.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace Quarrow {

namespace {

// The roster found last, as a weak handle: asked for by every work site on every assignment
// question, it is looked for in the scene only when it has gone or been switched off.
struct FoundRoster {
  engine::Ref<engine::Component> roster;
};

}  // namespace

WorkRoster* WorkRoster::Find(engine::World& world) {
  FoundRoster& found = world.Resource<FoundRoster>();
  if (engine::Component* component = found.roster.get())
    if (component->gameObject().activeInHierarchy())
      if (auto* roster = dynamic_cast<WorkRoster*>(component)) return roster;
  WorkRoster* roster = world.FindObjectOfType<WorkRoster>();
  found.roster.Reset(dynamic_cast<engine::Component*>(roster));
  return roster;
}

int WorkRoster::CountWorkersOn(const Interactable& target) const {
  return static_cast<int>(GetWorkersOn(target).size());
}

}  // namespace Quarrow
