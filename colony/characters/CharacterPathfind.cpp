#include "colony/characters/CharacterPathfind.h"

#include "colony/core/NavMeshTool.h"
#include "colony/core/TheGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(CharacterPathfind, "CharacterPathfind");

void CharacterPathfind::OnCreate() {
  const glm::vec3 pos = transform().position();
  move_target = move_target_next = path_target = path_target_calculated = pos;
  navmesh_timer = refresh_rate + 1;
}

void CharacterPathfind::MoveTo(const glm::vec3& pos) {
  move_target = pos;
  has_target = true;
  CalculateNavmesh();
}

void CharacterPathfind::UpdateMoveTo(const glm::vec3& pos) {
  move_target = pos;
  has_target = true;
}

void CharacterPathfind::Stop() {
  has_target = false;
  has_path = false;
  calculating_path = false;
  move_target = move_target_next = transform().position();
}

float CharacterPathfind::GetTargetOffset() const { return glm::distance(path_target, path_target_calculated); }

void CharacterPathfind::CalculateNavmesh() {
  if (calculating_path) return;
  // Set before asking: the answer may come during the call, and a second request must wait for it.
  calculating_path = true;
  path_target = path_target_calculated = move_target;
  path_index = 0;
  navmesh_timer = 0;
  const uint64_t serial = ++request_serial_;
  engine::Ref<CharacterPathfind> self(this);
  NavMeshTool::CalculatePath(transform().position(), move_target, 1, path_dist_max,
                             [self, serial](const NavMeshToolPath& path) {
                               // The pathfinder may be gone by the time a queued answer comes.
                               CharacterPathfind* pathfind = self.get();
                               if (pathfind && serial == pathfind->request_serial_) pathfind->FinishCalculateNavmesh(path);
                             });
}

void CharacterPathfind::FinishCalculateNavmesh(const NavMeshToolPath& path) {
  calculating_path = false;
  has_path = path.success;
  nav_paths = path.path;
  path_target_calculated = path.GetDestination();
  path_index = 0;
  navmesh_timer = 0;
  CheckIncreasePath();
}

void CharacterPathfind::CheckIncreasePath() {
  if (!has_target || !has_path || path_index < 0 || path_index >= static_cast<int>(nav_paths.size())) return;
  const glm::vec3 pos = transform().position();
  move_target_next = nav_paths[static_cast<size_t>(path_index)];
  // The last corner is never passed.
  while (glm::distance(pos, move_target_next) < path_threshold && path_index + 1 < static_cast<int>(nav_paths.size())) {
    ++path_index;
    move_target_next = nav_paths[static_cast<size_t>(path_index)];
  }
}

void CharacterPathfind::OnUpdate() {
  const TheGame* game = TheGame::Get();
  if (game && game->IsPaused()) return;
  // Requests left over from a frame whose budget ran out.
  NavMeshTool::ProcessQueue();
  navmesh_timer += engine::Time::deltaTime();
  CheckIncreasePath();
  // Only a destination that moved past the threshold is worth a new search.
  if (has_target && has_path && glm::distance(path_target, move_target) > path_threshold) CalculateNavmesh();
  if (has_path && glm::distance(transform().position(), path_target_calculated) < path_threshold) Stop();
}

}  // namespace Quarrow
