// The SDL_mixer path with SDL's dummy sound driver: a machine without a sound card still plays
// (and finishes) clips through the real mixer.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <cstdlib>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

TEST(MixerDevice, PlaysAndFinishesOnTheDummyDriver) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(AudioDevice::Open());
  {
    World world;
    ASSERT_FALSE(AudioSystem::Of(world)->silent());
    auto* s = world.CreateObject("s")->AddComponent<AudioSource>();
    s->play_on_awake = false;
    s->clip = AudioClip::Load("hit");  // 0.15 s
    ASSERT_NE(s->clip, nullptr);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    auto* loop = world.CreateObject("loop")->AddComponent<AudioSource>();
    loop->clip = AudioClip::Load("hum");
    loop->loop = true;
    loop->Play();
    // The mixer plays in real time; give it up to two seconds.
    for (int i = 0; i < 200 && s->isPlaying(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      world.Step(0.01f);
    }
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(loop->isPlaying());
    loop->Stop();
    EXPECT_FALSE(loop->isPlaying());
  }
  AudioDevice::Close();
  EXPECT_FALSE(AudioDevice::IsOpen());
}
