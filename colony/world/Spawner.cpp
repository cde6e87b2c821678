/*
 * Runs a timer in game time and, each time it passes the interval, tries to place one random
 * object nearby unless enough are already there. The timer is loaded on the first frame and stored
 * on every unpaused update under the object's unique id.
 */
#include "colony/world/Spawner.h"

#include <cmath>

#include "colony/core/PhysicsTool.h"
#include "colony/core/SubValue.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "colony/world/CSObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Random.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(Spawner, "Spawner");

namespace {
constexpr SubValue<float> kTimer{"timer"};
}

void Spawner::OnCreate() { unique_id_.Reset(GetComponent<UniqueID>()); }

std::string Spawner::GetTimerUID() const {
  // Falls back to a direct look-up while the cached reference is unset, as it is before OnCreate.
  const UniqueID* id = unique_id_ ? unique_id_.get() : GetComponent<UniqueID>();
  return id && id->HasUID() ? id->uid + "_" + kTimer.tag() : std::string();
}

void Spawner::OnFirstFrame() {
  kTimer.LoadInto(unique_id_ ? unique_id_.get() : GetComponent<UniqueID>(), spawn_timer);
}

void Spawner::OnUpdate() {
  TheGame* game = TheGame::Get();
  if (!game || game->IsPaused()) return;
  spawn_timer += game->GetGameTimeSpeed() * engine::Time::deltaTime();
  kTimer.Store(unique_id_ ? unique_id_.get() : GetComponent<UniqueID>(), spawn_timer);
  if (spawn_timer > spawn_interval) {
    // Reset before the attempt and whatever its outcome, so a full area or a bad spot costs a
    // whole interval. With an interval of 8, a timer at 8.3 restarts from 0, not 0.3.
    spawn_timer = 0;
    SpawnIfNotMax();
  }
}

void Spawner::SpawnIfNotMax() {
  // The limit is checked only here; calling Spawn directly bypasses it.
  if (!IsFull()) Spawn();
}

int Spawner::CountObjectsInRange() const {
  const glm::vec3 pos = transform().position();
  int count = 0;
  // A definition listed twice is counted twice, and is also twice as likely to be drawn in Spawn.
  for (const auto& data : spawn_data) count += CSObject::CountObjectsInRadius(data.get(), pos, spawn_max_radius);
  return count;
}

void Spawner::Spawn() {
  if (spawn_data.empty()) return;
  const std::shared_ptr<CSData> data =
      spawn_data[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(spawn_data.size())))];
  if (!data) return;
  // Drawn evenly by distance, not by area, so objects gather towards the centre: with a radius of
  // 10, about half the candidates fall within 5, a quarter of the circle.
  const float distance = engine::Random::Range(0.0f, spawn_radius);
  const float angle = glm::radians(engine::Random::Range(0.0f, 360.0f));
  const glm::vec3 candidate =
      transform().position() + distance * glm::vec3(std::cos(angle), 0.0f, std::sin(angle));
  glm::vec3 ground;
  // Trigger volumes count as surfaces: nothing appears inside a zone or a region.
  if (!PhysicsTool::FindGroundPositionObstacle(candidate, valid_floor_layer, ground, false, 999.0f)) return;
  CSObject::Create(data, ground);
}

}  // namespace Quarrow
