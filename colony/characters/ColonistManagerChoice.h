#pragma once
// The colony manager's choice of a colonist for a work on a target, apart from the scene so that
// its rules are plain to read and test. A candidate is described by what the rules look at; the
// scan goes in list order, so the earlier of two equal candidates stays.
#include <glm/glm.hpp>
#include <vector>

namespace Quarrow {

struct ColonistCandidate {
  bool active = true;           // alive and its object active
  bool follows_player = false;  // its current order is the player's and it is not idle
  bool has_work = false;
  int work_priority = 0;  // of the current work
  bool idle = true;
  glm::vec3 pos{0};
};

// The best of `items` for a work of `priority` and `range` on a target at `target`, or nullptr:
// skip the inactive, those that follow the player, those whose work has an equal or higher
// priority, those not strictly within `range`; take one strictly nearer than the best so far
// unless it is busy and the best is idle; `can_do(item)` decides last, and only for a candidate
// that would be taken (it has no side effects, so asking it less changes nothing).
template <class Item, class Describe, class CanDo>
Item* ChooseColonist(const std::vector<Item*>& items, int priority, float range, const glm::vec3& target,
                     Describe describe, CanDo can_do) {
  Item* best = nullptr;
  bool best_idle = false;
  float best_dist = range;
  for (Item* item : items) {
    if (!item) continue;
    const ColonistCandidate c = describe(*item);
    if (!c.active || c.follows_player) continue;
    if (c.has_work && c.work_priority >= priority) continue;
    const float d = glm::distance(c.pos, target);
    if (!(d < range) || !(d < best_dist)) continue;
    if (!(c.idle || !best || !best_idle)) continue;
    if (!can_do(*item)) continue;
    best = item;
    best_idle = c.idle;
    best_dist = d;
  }
  return best;
}

}  // namespace Quarrow
