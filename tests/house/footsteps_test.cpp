// The alarm run's player walks with the authored walk clip: its step events play a footstep at
// a steady cadence while the player moves, and none while it stands.
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "house/HouseSoundManager.h"
#include "house/PlayerMovement.h"
#include "house_test_support.h"

namespace {

using house_test::kStep;

// Detects footsteps from outside, by watching how many voices sound in the world. SetUp wires a
// sound service to a step channel and gives a player the movement component and the walk animator;
// a queued key then sets the chain going, and Steps samples the voice count after each frame and
// notes the time when it rises. This relies on the step clip ending before the next step, so that
// the count falls back in between.
class FootstepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* s = world.CreateObject("Sounds");
    s->SetActive(false);
    auto* sounds = s->AddComponent<HouseSoundManager>();
    auto* channel = world.CreateObject("Steps", s)->AddComponent<engine::AudioSource>();
    channel->play_on_awake = false;
    sounds->playerSource.Reset(channel);
    sounds->stepsSound = engine::AudioClip::Silent("step", 0.05f);  // over well before the next step
    s->SetActive(true);

    engine::GameObject* p = world.CreateObject("Player");
    world.CreateObject("Nose", p);
    p->AddComponent<PlayerMovement>();
    animator = p->AddComponent<engine::Animator>();
    animator->controller = engine::Content::Load<engine::AnimatorController>("animators/house_walker");
    world.Step(kStep);
  }
  // Input is static and outlives this world, so a key still held would carry over into the next
  // test.
  void TearDown() override { engine::Input::Reset(); }

  // Runs for `seconds` and returns the times at which a footstep started.
  std::vector<double> Steps(float seconds) {
    std::vector<double> at;
    engine::AudioSystem* audio = engine::AudioSystem::Of(world);
    int before = audio->playingVoices();
    // Time adds up in steps of 1/60 s; the small margin keeps rounding from running one frame too
    // many.
    const double until = world.time().time + seconds - 1e-6;
    while (world.time().time < until) {
      world.Step(kStep);
      const int now = audio->playingVoices();
      if (now > before) at.push_back(world.time().time);
      before = now;
    }
    return at;
  }

  engine::World world;
  engine::Animator* animator = nullptr;
};

TEST_F(FootstepsTest, StepsComeAtTheWalkCadenceAndStopWithTheWalk) {
  ASSERT_TRUE(animator->controller);
  EXPECT_TRUE(Steps(2).empty()) << "standing";

  engine::Input::QueueKey(engine::KeyCode::W, true);
  // Steps are due at about 0.2, 0.6, 1.0, 1.4 and 1.8 s, which makes five; the sixth, at 2.2 s,
  // falls outside the window.
  const std::vector<double> walking = Steps(2.05f);
  EXPECT_TRUE(animator->IsInState("walk"));
  ASSERT_EQ(walking.size(), 5u) << "a step every 0.4 s, the first 0.2 s in";
  // Times are taken at frame ends, so a gap may be off by one frame from 0.4 s (24 frames).
  for (size_t i = 1; i < walking.size(); ++i) EXPECT_NEAR(walking[i] - walking[i - 1], 0.4, kStep + 1e-4);

  engine::Input::QueueKey(engine::KeyCode::W, false);
  EXPECT_TRUE(Steps(2).empty()) << "standing again";
  EXPECT_TRUE(animator->IsInState("idle"));
}

}  // namespace
