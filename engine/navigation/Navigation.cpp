/*
 * Static entry points that look up the current world's NavigationSystem on each call and forward
 * to it, or to the navigator it has in charge. Nothing is kept between calls, so a change of world
 * or navigator counts at once. A missing world, system or navigator is settled here with a fixed
 * answer for each query.
 */
#include "engine/navigation/Navigation.h"

#include "engine/core/World.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {
namespace {
NavigationSystem* Current() {
  World* world = World::CurrentOrNull();
  return world ? world->GetSystem<NavigationSystem>() : nullptr;
}
}  // namespace

bool Navigation::SamplePosition(const glm::vec3& position, float max_distance, NavAreaMask areas, NavHit& hit) {
  NavigationSystem* system = Current();
  Navigator* nav = system ? system->navigator() : nullptr;
  return nav && nav->SamplePosition(position, max_distance, areas, hit);
}

NavPathStatus Navigation::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavAreaMask areas, NavPath& path) {
  NavigationSystem* system = Current();
  Navigator* nav = system ? system->navigator() : nullptr;
  // The path is emptied as well, so a caller that reuses one NavPath doesn't walk the corners of
  // an earlier answer.
  if (!nav) {
    path.corners.clear();
    path.status = NavPathStatus::Failed;
    return path.status;
  }
  return nav->CalculatePath(from, to, areas, path);
}

bool Navigation::IsConnected(const glm::vec3& from, const glm::vec3& to, NavAreaMask areas) {
  NavigationSystem* system = Current();
  Navigator* nav = system ? system->navigator() : nullptr;
  // With nobody to ask the answer is true, as "not known to be apart".
  return !nav || nav->IsConnected(from, to, areas);
}

bool Navigation::Bake() {
  NavigationSystem* system = Current();
  return system && system->Bake();
}

void Navigation::SetNavigator(std::shared_ptr<Navigator> navigator) {
  if (NavigationSystem* system = Current()) system->SetNavigator(std::move(navigator));
}

}  // namespace engine
