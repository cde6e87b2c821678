// A character's steering: walking toward its target, turning, and the ground and obstacle probes.
#include "colony/characters/Character.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "colony/characters/CharacterAnimLink.h"
#include "colony/characters/CharacterAttackLink.h"
#include "colony/characters/CharacterBonusSource.h"
#include "colony/characters/CharacterColonistLink.h"
#include "colony/characters/CharacterEquipLink.h"
#include "colony/characters/CharacterPathfind.h"
#include "colony/combat/Destructible.h"
#include "colony/content/ActionBasic.h"
#include "colony/content/ColonistData.h"
#include "colony/core/ColonyKinds.h"
#include "colony/core/PhysicsTool.h"
#include "colony/core/SceneNav.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "colony/state/SaveData.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/RaycastHit.h"

namespace Quarrow {

namespace {
// Vectors no longer than this count as having no direction, which keeps the normalising divisions
// away from zero.
constexpr float kTiny = 0.00001f;
}  // namespace

// Blends the current velocity toward a wanted one made of a pull to the steering point and a pull
// to the ground, then moves by it. Arrival is not decided here but in UpdateCheckComplete.
void Character::UpdateMove() {
  if (!is_moving || is_waiting) return;
  CharacterPathfind* pathfind = pathfind_.get();
  // With force_navmesh the character stands until a path exists. Without it, the character heads
  // straight for move_target in the meantime.
  if (pathfind && pathfind->force_navmesh && !pathfind->HasPath()) return;

  const float dt = engine::Time::deltaTime();
  // The bonus is a fraction added to one: 0.2 gives 1.2 times the speed.
  const float f = frame_speed_ * (1 + GetBonusValue(BonusType::MoveSpeed));
  const glm::vec3 pos = transform().position();
  const glm::vec3 steer = pathfind && pathfind->HasPath() ? pathfind->move_target_next : move_target;
  glm::vec3 v(0.0f);
  const glm::vec3 d = steer - pos;
  const float dist = glm::length(d);
  // Within 1 unit of the steering point the wanted speed falls in proportion.
  if (dist > kTiny) v = (d / dist) * std::min(dist, 1.0f) * move_speed * f;

  glm::vec3 ground;
  // Movement is set directly on the transform, so this second pull is what keeps the character on
  // slopes and steps. It has the same speed limit as the walk and also fades within 1 unit; with
  // no ground found, there is no vertical correction beyond the steering itself.
  if (PhysicsTool::FindGroundPosition(pos, ground_layer, ground, 999.0f)) {
    const glm::vec3 g = ground - pos;
    const float gdist = glm::length(g);
    if (gdist > kTiny) v += (g / gdist) * std::min(gdist, 1.0f) * move_speed * f;
  }

  // The velocity closes a share of the gap each frame: a fifth at dt 0.02, all of it from 0.1
  // seconds up. The clamp prevents overshooting on a long frame.
  const float t = std::clamp(10.0f * dt, 0.0f, 1.0f);
  moving += (v - moving) * t;
  transform().SetPosition(pos + moving * dt);

  // Facing follows the wanted velocity, not the smoothed one, and ignores height. At 0.1 or below
  // the old facing stays, so the last tiny corrections near a target do not turn the character.
  const float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
  if (horizontal > 0.1f) facing = glm::vec3(v.x, 0.0f, v.z) / horizontal;
}

void Character::UpdateRotation() {
  // No direction to turn to: keep the rotation rather than look along a made-up axis.
  const float len = glm::length(facing);
  if (len <= kTiny) return;
  const glm::quat current = transform().rotation();
  const glm::quat wanted = glm::quatLookAtLH(facing / len, glm::vec3(0, 1, 0));
  // A quaternion and its negative are the same rotation, so the sign of the dot product is dropped
  // to measure the shorter way round.
  const float dot = std::fabs(glm::dot(current, wanted));
  // A dot of about 0.7071 gives 90 degrees. The cap at 1 matters because rounding can push the dot
  // slightly above it, where acos returns NaN.
  const float angle = glm::degrees(2.0f * std::acos(std::min(dot, 1.0f)));
  // Also keeps a zero angle out of the division below. The remaining fraction of a degree is
  // closed in one step.
  if (dot > 0.999999f || angle == 0.0f) {
    // Standing still facing its way: no write, so the object is not listed as moved every frame.
    if (current != wanted) transform().SetRotation(wanted);
    return;
  }
  // Degrees to turn in this frame; a movement bonus speeds up turning too. A step of 9 on an angle
  // of 90 gives a slerp share of 0.1, and the cap at 1 stops it at the wanted rotation.
  const float step = rotate_speed * frame_speed_ * (1 + GetBonusValue(BonusType::MoveSpeed)) *
                     engine::Time::deltaTime();
  transform().SetRotation(glm::slerp(current, wanted, std::min(step / angle, 1.0f)));
}

void Character::DetectGrounded() {
  // Standing still, the answer stands; the slow update asks again in case the ground changed.
  const glm::vec3 pos = transform().position();
  // The comparison is exact on purpose: the slightest move asks for a new probe, while
  // UpdateRotation and a standing character cost none.
  if (grounded_fresh_ && pos == grounded_at_) return;
  grounded_fresh_ = true;
  grounded_at_ = pos;
  engine::RaycastHit hit;
  // The ray starts 0.1 above the position and is 0.1 longer to match, so it still reaches
  // ground_detect_dist below it without starting inside the surface.
  is_grounded = PhysicsTool::RaycastCollisionLayer(pos + glm::vec3(0, 0.1f, 0),
                                                   glm::vec3(0, -(ground_detect_dist + 0.1f), 0), ground_layer, hit);
}

void Character::DetectFronted() {
  // Only a walk is stopped by what is in front.
  const float len = glm::length(facing);
  if (!is_moving || is_waiting || len <= kTiny) {
    is_fronted = false;
    return;
  }
  // Probing from 1 unit up lets low bumps pass under the ray.
  const glm::vec3 from = transform().position() + glm::vec3(0, 1, 0);
  engine::RaycastHit hit;
  is_fronted = PhysicsTool::RaycastCollisionLayer(from, facing / len * front_detect_dist, ground_layer, hit);
}

void Character::UpdateCheckComplete() {
  if (!is_moving || is_waiting) return;
  // This test comes first because the reached branch below would otherwise hand a null target to
  // InteractTarget.
  if (HasMoveTarget() && current_order->IsTargetGone()) {
    StopMove();
  } else if (HasMoveTarget() && HasReachedTarget()) {
    // Copied because InteractTarget stops the walk and may replace current_order while the target
    // and flag are still in use.
    const CharacterOrder order = *current_order;
    InteractTarget(order.target.get(), order.automatic);
  } else if (!HasMoveTarget() && HasReachedTarget()) {
    // A plain move has nothing to start on arrival, so it just ends.
    StopMove();
  } else if (IsAttackTargetInRange()) {
    const CharacterOrder order = *current_order;
    InteractTarget(order.target.get(), order.automatic);
  } else if (is_fronted) {
    StopAction();
    StopMove();
  }
  CharacterPathfind* pathfind = pathfind_.get();
  // is_moving is read again because the branches above may already have ended the walk. A failed
  // search matters only when force_navmesh rules out walking straight.
  if (is_moving && pathfind && pathfind->force_navmesh && pathfind->HasFailed()) {
    StopAction();
    StopMove();
  }
}

}  // namespace Quarrow
