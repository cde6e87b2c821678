#pragma once
// What a work site asks of the colony's work assignment: which colonists work on it. The colony
// manager implements this; sites find it in the scene (none: nobody works anywhere).
#include <vector>

namespace engine {
class World;
}

namespace Quarrow {

class Character;
class Interactable;

class WorkRoster {
 public:
  virtual ~WorkRoster() = default;
  // The colonists whose work targets `target`, in the roster's own order.
  virtual std::vector<Character*> GetWorkersOn(const Interactable& target) const = 0;
  // Their number; a roster may answer it without making the list.
  virtual int CountWorkersOn(const Interactable& target) const;

  // The first active one in the world; none without one. The one found is remembered while it
  // stays active.
  static WorkRoster* Find(engine::World& world);
};

}  // namespace Quarrow
