#pragma once
// Path finding for a character over the navigation mesh. The character sets a destination
// (MoveTo asks for a path at once, UpdateMoveTo lets the next frames decide) and steers toward
// `move_target_next`, the path corner it is on. A destination that moved more than
// `path_threshold` from the one last asked for is asked for again; a nearer move is not.
//
// Requests go through NavMeshTool's queue: usually answered before the request returns, but on a
// frame whose path budget is spent the answer comes on a later frame (IsCalculating meanwhile).
#include <vector>

#include <glm/glm.hpp>

#include "colony/core/NavMeshToolPath.h"
#include "engine/core/Component.h"

namespace Quarrow {

class CharacterPathfind : public engine::Component {
 public:
  // ---- authored
  float refresh_rate = 0.5f;    // only seeds navmesh_timer
  float path_threshold = 0.5f;  // a corner or the destination counts as reached; also the re-path distance
  float path_dist_max = 10;     // how far a path end may lie off the mesh and still be snapped onto it
  bool force_navmesh = false;   // walk only along computed paths
  bool debug = false;           // draw the path as debug lines (the headless build draws nothing)

  // ---- run time
  bool has_target = false;
  bool has_path = false;  // the last request succeeded
  glm::vec3 move_target{0.0f};       // the destination the character wants
  glm::vec3 move_target_next{0.0f};  // the corner steered to
  std::vector<glm::vec3> nav_paths;  // corners of the last path
  glm::vec3 path_target{0.0f};             // destination of the last request
  glm::vec3 path_target_calculated{0.0f};  // reachable end of the last path
  int path_index = 0;  // index of move_target_next in nav_paths
  bool calculating_path = false;
  float navmesh_timer = 0;  // seconds since the last request or answer; nothing reads it

  // Sets the destination and asks for a path now.
  void MoveTo(const glm::vec3& pos);
  // Sets the destination only.
  void UpdateMoveTo(const glm::vec3& pos);
  void Stop();
  bool HasTarget() const { return has_target; }
  bool HasPath() const { return has_target && has_path; }
  bool IsCalculating() const { return calculating_path; }
  bool HasFailed() const { return has_target && !calculating_path && !has_path; }
  bool IsTargetUnreachable(float max_offset) const {
    return has_target && !calculating_path && GetTargetOffset() > max_offset;
  }
  float GetTargetOffset() const;
  glm::vec3 GetNextTarget() const { return move_target_next; }
  glm::vec3 GetFinalTarget() const { return path_target; }
  glm::vec3 GetFinalDestination() const { return path_target_calculated; }
  // The answer to a request.
  void FinishCalculateNavmesh(const NavMeshToolPath& path);

  void OnCreate() override;
  void OnUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("refresh_rate", &CharacterPathfind::refresh_rate);
    t.Field("path_threshold", &CharacterPathfind::path_threshold);
    t.Field("path_dist_max", &CharacterPathfind::path_dist_max);
    t.Field("force_navmesh", &CharacterPathfind::force_navmesh);
    t.Field("debug", &CharacterPathfind::debug);
  }

 private:
  void CalculateNavmesh();
  void CheckIncreasePath();
  // Bumped by every request: an answer to an older request than the last is dropped.
  uint64_t request_serial_ = 0;
};

}  // namespace Quarrow
