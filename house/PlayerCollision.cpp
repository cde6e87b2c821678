/*
 * Turns a bump into a tagged rigid body into a sideways shove and a rate-limited sound. Each
 * collision is judged on its own; the only state carried between them is the sound timer, which
 * the frame update runs down.
 */
#include "house/PlayerCollision.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "shell/AudioManager.h"

ENGINE_REGISTER_TYPE(PlayerCollision, "PlayerCollision");

void PlayerCollision::OnUpdate() {
  if (soundTimer > 0) soundTimer -= engine::Time::deltaTime();
}

void PlayerCollision::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.game_object.get();
  engine::Rigidbody* body = collision.rigidbody.get();
  if (!other || !body || !other->CompareTag(kMovableTag)) return;
  glm::vec3 direction = other->transform().position() - transform().position();
  direction.y = 0;
  const float length = glm::length(direction);
  // An object straight above or below leaves no horizontal direction; the zero vector then gives a
  // zero impulse instead of a division by zero.
  direction = length > 0.00001f ? direction / length : glm::vec3(0.0f);
  body->AddForce(direction * pushForce, engine::ForceMode::Impulse);
  // Only the sound waits for the cooldown; the shove above happens on every accepted bump.
  if (soundTimer <= 0) {
    if (AudioManager* audio = AudioManager::instance.get()) audio->PlayRandomCollisionSFX();
    soundTimer = kSoundCooldown;
  }
}
