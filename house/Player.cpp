/*
 * Publishes the latest created player; removing an older one leaves it registered.
 */
#include "house/Player.h"

ENGINE_REGISTER_TYPE(Player, "Player");

engine::PerWorld<engine::Ref<Player>> Player::Instance;

void Player::OnCreate() { Instance.Reset(this); }

void Player::OnRemove() {
  if (Instance.get() == this) Instance.Reset();
}
