/*
 * Turns held keys or the first touch into a flat walking direction and applies it each frame. Keys
 * are read first and touch is asked only when they give nothing. The direction is brought to
 * length 1 before the speed is applied, then drives the movement, the facing and the animator's
 * walking flag.
 */
#include "house/PlayerMovement.h"

#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UISystem.h"
#include "engine/window/Screen.h"
#include "house/HouseSoundManager.h"

ENGINE_REGISTER_TYPE(PlayerMovement, "PlayerMovement");

namespace {

glm::vec3 KeyboardDirection() {
  using engine::Input;
  glm::vec3 d(0.0f);
  // Opposite keys add up to zero, so holding both stands still on that axis and, with no other
  // key, lets touch decide.
  if (Input::GetKey("w") || Input::GetKey("up")) d.z += 1;
  if (Input::GetKey("s") || Input::GetKey("down")) d.z -= 1;
  if (Input::GetKey("d") || Input::GetKey("right")) d.x += 1;
  if (Input::GetKey("a") || Input::GetKey("left")) d.x -= 1;
  return d;
}

glm::vec3 TouchDirection(engine::World& world) {
  using engine::Input;
  if (Input::touchCount() == 0) return glm::vec3(0.0f);
  const engine::Touch touch = Input::GetTouch(0);
  // A finger being lifted is still reported in its last phase; it must not count as a walk.
  if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) return glm::vec3(0.0f);
  if (engine::ui::UISystem* ui = engine::ui::UISystem::Of(world); ui && ui->IsPointerOverUI()) return glm::vec3(0.0f);
  const glm::vec2 centre(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
  const glm::vec2 off = touch.position - centre;
  // A small dead zone so a tap on the player does not jitter it.
  if (glm::length(off) < 20) return glm::vec3(0.0f);
  // Screen up becomes world z. The length is still in pixels here and is evened out by the caller,
  // so a finger further out does not walk faster.
  return glm::vec3(off.x, 0, off.y);
}

}  // namespace

void PlayerMovement::OnUpdate() {
  glm::vec3 direction = KeyboardDirection();
  if (direction == glm::vec3(0.0f)) direction = TouchDirection(gameObject().world());
  // Keeps diagonals from being faster: (1, 0, 1) becomes about (0.71, 0, 0.71), which at speed 4
  // is 2.83 on each axis and 4 in total. A zero direction is left alone, since normalizing it
  // would divide by zero.
  if (glm::length(direction) > 0.00001f) direction = glm::normalize(direction);
  const glm::vec3 step = direction * speed;
  if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) {
    // A velocity is already per second, so frame time enters only in the branch without a body.
    body->SetVelocity({step.x, body->velocity().y, step.z});
  } else {
    transform().Translate(step * engine::Time::deltaTime());
  }
  const bool walking = glm::length(direction) > 0;
  // Standing still gives no direction to face, so the last facing stays.
  if (walking) transform().SetForward(direction);
  if (engine::Animator* animator = GetComponent<engine::Animator>()) animator->SetBool("walking", walking);
}

void PlayerMovement::PlayFootstepSound() { HouseSoundManager::Instance(gameObject().world())->PlayPlayerStep(); }
