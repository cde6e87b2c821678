#pragma once
// One order of a character. Three kinds occur: an action order (`action` set), an approach order
// (`target` set, no action: the character walks to the target and chooses or starts the action on
// arrival), and a move order (only `pos`).
#include <memory>

#include <glm/glm.hpp>

#include "colony/world/Interactable.h"
#include "engine/core/Ref.h"

namespace Quarrow {

class ActionBasic;

struct CharacterOrder {
  std::shared_ptr<ActionBasic> action;  // may be none
  engine::Ref<Interactable> target;     // may be none
  // An action order: the target's position when the order was made (the character's own without
  // a target); a move order: the destination.
  glm::vec3 pos{0.0f};
  bool automatic = false;  // made by a work or an action's follow-up, not by the player
  // Made on a target: once that target is gone the order is dropped instead of walking to `pos`.
  bool targeted = false;

  CharacterOrder() = default;
  explicit CharacterOrder(const glm::vec3& pos_) : pos(pos_) {}
  CharacterOrder(Interactable* target_, const glm::vec3& pos_, bool automatic_)
      : target(target_), pos(pos_), automatic(automatic_), targeted(target_ != nullptr) {}
  CharacterOrder(std::shared_ptr<ActionBasic> action_, Interactable* target_, const glm::vec3& pos_, bool automatic_)
      : action(std::move(action_)), target(target_), pos(pos_), automatic(automatic_), targeted(target_ != nullptr) {}

  // Made on a target that no longer exists.
  bool IsTargetGone() const { return targeted && !target; }

  bool IsActionOrder() const { return action != nullptr; }
  bool IsApproachOrder() const { return !action && targeted; }
};

}  // namespace Quarrow
