// The player shoves furniture tagged "Movable" and a bump sounds at most every 1.5 seconds.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "house/PlayerCollision.h"
#include "house_test_support.h"
#include "shell/AudioManager.h"

namespace {

using house_test::kStep;
using house_test::RunFor;

// Hands collisions built by hand straight to the player's collision handler, so no real contact
// has to be staged. Each bump is judged by two results: whether the audio manager's effects source
// sounds, and what velocity the chair's body takes. The world has to be stepped between bumps,
// since the cooldown, the clip and the body's motion all advance with its time.
class FurnitureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audio = world.CreateObject("Audio")->AddComponent<AudioManager>();
    audio->collisionSounds = {engine::AudioClip::Silent("bump", 0.05f)};
    engine::GameObject* p = world.CreateObject("Player");
    bumper = p->AddComponent<PlayerCollision>();
    chair = world.CreateObject("Chair");
    chair->SetTag("Movable");
    // Seen from the player at the origin, the chair is 5 away on the ground, in direction (0.6,
    // 0.8); its height of 5 would show up in the push if y were not dropped.
    chair->transform().SetPosition({3, 5, 4});
    chair->AddComponent<engine::BoxCollider>();
    body = chair->AddComponent<engine::Rigidbody>();
    // Without gravity, the push is the only thing that could give the chair vertical speed.
    body->use_gravity = false;
    world.Step(kStep);
  }
  engine::Collision Bump(engine::GameObject* other) {
    engine::Collision c;
    c.game_object.Reset(other);
    c.tag = other->tag();
    c.rigidbody.Reset(other->GetComponent<engine::Rigidbody>());
    return c;
  }
  bool Sounding() const { return audio->sfxSource->isPlaying(); }

  engine::World world;
  AudioManager* audio = nullptr;
  PlayerCollision* bumper = nullptr;
  engine::GameObject* chair = nullptr;
  engine::Rigidbody* body = nullptr;
};

TEST_F(FurnitureTest, BumpsSoundOncePerCooldown) {
  const struct {
    float apart;
    bool second_sounds;
  } cases[] = {{1.0f, false}, {1.6f, true}};
  // A gap of 1.0 s is within the 1.5 s cooldown and stays silent, 1.6 s is past it. Both outlast
  // the 0.05 s clip, so sound after the second bump can only come from that bump.
  for (const auto& c : cases) {
    RunFor(world, 2);  // the cooldown and the last sound are over
    bumper->OnCollisionEnter(Bump(chair));
    EXPECT_TRUE(Sounding());
    RunFor(world, c.apart);
    ASSERT_FALSE(Sounding());
    bumper->OnCollisionEnter(Bump(chair));
    EXPECT_EQ(Sounding(), c.second_sounds) << c.apart;
  }
}

TEST_F(FurnitureTest, TheImpulseIsHorizontalAwayFromThePlayerAndOnlyForMovables) {
  bumper->pushForce = 8;
  bumper->OnCollisionEnter(Bump(chair));
  world.Step(kStep);
  const glm::vec3 v = body->velocity();
  // The push of 8 splits along (0.6, 0.8) into 4.8 on x and 6.4 on z.
  EXPECT_NEAR(v.x, 8 * 0.6f, 0.05f);
  EXPECT_NEAR(v.z, 8 * 0.8f, 0.05f);
  EXPECT_NEAR(v.y, 0, 1e-4f);

  RunFor(world, 0.2f);
  chair->SetTag("Untagged");
  body->SetVelocity({0, 0, 0});
  // Clears the cooldown, so that the silence checked below is due to the tag alone.
  bumper->soundTimer = 0;
  bumper->OnCollisionEnter(Bump(chair));
  world.Step(kStep);
  EXPECT_NEAR(glm::length(body->velocity()), 0, 1e-4f);
  EXPECT_FALSE(Sounding());
}

}  // namespace
