/*
 * Keeps a per-world list of live headquarters, joined at creation and left at removal, and answers
 * nearest-one queries by scanning it.
 */
#include "colony/buildings/Headquarter.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(Headquarter, "Headquarter");

engine::PerWorld<std::vector<Headquarter*>> Headquarter::headquarters;

void Headquarter::OnCreate() { headquarters.push_back(this); }

void Headquarter::OnRemove() { std::erase(headquarters.value(), this); }

Headquarter* Headquarter::GetNearest(const glm::vec3& pos, float range) {
  Headquarter* best = nullptr;
  // Starting at `range` lets one strict comparison test both the limit and the best so far.
  float best_dist = range;
  for (Headquarter* hq : headquarters) {
    const float dist = glm::distance(pos, hq->transform().position());
    if (dist < best_dist) {
      best = hq;
      best_dist = dist;
    }
  }
  return best;
}

}  // namespace Quarrow
