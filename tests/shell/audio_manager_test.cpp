// The music and sound service: one instance that starts the menu music once, effects that
// overlap, fades stepped by the frame time, and fades that give way to newer music.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "shell/AudioManager.h"
#include "shell_test_support.h"

namespace {

using shell_test::Clip;
using shell_test::kStep;
using shell_test::RunFor;

// Whoever starts a fade owns its routine.
class FadeCaller : public engine::Component {};

// Each test begins with the manager awake and the menu music playing, since SetUp already runs one
// step. The raw pointers refer to objects the world owns, so they must not be used once a test
// destroys the audio object.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* o = world.CreateObject("Audio");
    // The object stays inactive while its clips are assigned, so the component finds them in place
    // when it wakes.
    o->SetActive(false);
    audio = o->AddComponent<AudioManager>();
    audio->menuMusic = menu;
    audio->buttonClickSound = click;
    audio->sirenClip = Clip("siren", 5);
    o->SetActive(true);
    world.Step(kStep);
    music = audio->bgmSource.get();
    effects = audio->sfxSource.get();
  }
  engine::Component* Caller() {
    // The object is made on first use and then kept, so successive fades in one test belong to the
    // same component.
    if (!caller) caller = world.CreateObject("Caller")->AddComponent<FadeCaller>();
    return caller;
  }

  std::shared_ptr<engine::AudioClip> menu = Clip("menu", 60), click = Clip("click", 0.05f), other = Clip("other", 60);
  engine::World world;
  AudioManager* audio = nullptr;
  engine::AudioSource* music = nullptr;
  engine::AudioSource* effects = nullptr;
  engine::Component* caller = nullptr;
};

TEST_F(AudioManagerTest, TheFirstInstanceStartsTheMenuMusicOnceAndALaterOneGoes) {
  EXPECT_EQ(AudioManager::instance.get(), audio);
  ASSERT_NE(music, nullptr);
  ASSERT_NE(effects, nullptr);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->clip, menu);
  EXPECT_FLOAT_EQ(music->volume, 1);
  EXPECT_TRUE(music->loop);

  // The music is silenced first, otherwise the last check could not tell whether the copy had
  // started anything.
  audio->StopBGM();
  engine::GameObject* copy = world.CreateObject("Audio copy");
  copy->SetActive(false);
  copy->AddComponent<AudioManager>()->menuMusic = other;
  // The reference turns false once the object is destroyed, which the raw pointer cannot show.
  engine::Ref<engine::GameObject> copy_ref(copy);
  copy->SetActive(true);
  world.Step(kStep);
  world.Step(kStep);
  EXPECT_FALSE(copy_ref);
  EXPECT_EQ(AudioManager::instance.get(), audio);
  EXPECT_FALSE(music->isPlaying());  // the copy started nothing
}

TEST_F(AudioManagerTest, EffectsOverlapAndCollisionSoundsNeedClips) {
  audio->PlaySFX(click);
  audio->PlaySiren();
  EXPECT_TRUE(effects->isPlaying());
  RunFor(world, 0.2f);
  EXPECT_TRUE(effects->isPlaying());  // the siren still sounds after the click ended
  audio->PlaySFX(nullptr);
  audio->collisionSounds.clear();
  audio->PlayRandomCollisionSFX();
  audio->StopBGM();
  // The siren lasts 5 s, so after 6 s the channel is silent unless the null clip or the empty list
  // had wrongly kept it busy.
  RunFor(world, 6);
  EXPECT_FALSE(effects->isPlaying());
  audio->collisionSounds = {Clip("bump", 1), Clip("thud", 1)};
  audio->PlayRandomCollisionSFX();
  EXPECT_TRUE(effects->isPlaying());
}

TEST_F(AudioManagerTest, FadeOutStepsDownStopsAndPutsTheVolumeBack) {
  music->volume = 0.8f;
  Caller()->StartRoutine(audio->FadeOutBGM(1.0f));
  RunFor(world, 0.5f);
  // Half of a 1 s fade from 0.8 leaves 0.8 * 0.5 = 0.4; the tolerance allows for frame steps.
  EXPECT_NEAR(music->volume, 0.4f, 0.03f);
  EXPECT_TRUE(music->isPlaying());
  RunFor(world, 0.6f);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->volume, 0.8f);
}

TEST_F(AudioManagerTest, FadeOutFromSilenceOrWithoutLengthStopsAtOnce) {
  for (float start : {0.0f, 0.7f}) {
    for (float length : {1.0f, 0.0f, -1.0f}) {
      // Only 0.7 with length 1 is a real fade and is skipped; the other five pairs have nothing to
      // fade or no time for it.
      if (start > 0 && length > 0) continue;
      SCOPED_TRACE(testing::Message() << "volume " << start << ", fade " << length);
      audio->PlayBGM(menu, start);
      Caller()->StartRoutine(audio->FadeOutBGM(length));
      // No step runs in between, so the stop must happen inside StartRoutine, before the routine
      // first waits.
      EXPECT_FALSE(music->isPlaying());
      EXPECT_FLOAT_EQ(music->volume, start);
    }
  }
}

TEST_F(AudioManagerTest, FadeInRisesOnePerFadeTimeToItsTarget) {
  Caller()->StartRoutine(audio->FadeInBGM(other, 1.0f, 0.4f));
  EXPECT_EQ(music->clip, other);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_LT(music->volume, 0.05f);
  RunFor(world, 0.2f);
  // The slope is 1 / fade time, whatever the target: 0.2 s gives 0.2, where a ramp scaled to the
  // target would give 0.08.
  EXPECT_NEAR(music->volume, 0.2f, 0.03f);
  RunFor(world, 0.3f);
  // The target is passed at about 0.4 s, and the last step may overshoot it by one frame's rise,
  // 1/60.
  EXPECT_NEAR(music->volume, 0.4f, 1.0f / 60 + 1e-4f);
  const float reached = music->volume;
  RunFor(world, 1);
  EXPECT_FLOAT_EQ(music->volume, reached);
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(AudioManagerTest, FadeInAboveOneEndsAtOneAndWithoutLengthAtOnce) {
  Caller()->StartRoutine(audio->FadeInBGM(other, 0.5f, 3.0f));
  // The rate is 2 per second, so the volume is full after 0.5 s. The target of 3 can't be reached,
  // yet the routine must still end.
  RunFor(world, 1);
  EXPECT_FLOAT_EQ(music->volume, 1);
  EXPECT_EQ(world.routineCount(), 0u);

  Caller()->StartRoutine(audio->FadeInBGM(other, 0.0f, 0.4f));
  EXPECT_FLOAT_EQ(music->volume, 0.4f);
  EXPECT_EQ(world.routineCount(), 0u);
}

// The bunker's music change: fade out over 1 s, wait 1 s, play, fade in. A fade-out one frame
// late must not stop the new music, and the newest fade is the one that moves the volume.
TEST_F(AudioManagerTest, ALateFadeOutNeverStopsMusicStartedAfterIt) {
  Caller()->StartRoutine(audio->FadeOutBGM(2.0f));
  RunFor(world, 1);
  // The 2 s fade-out is only half done here; its end falls inside the 3 s run below, where it
  // would silence the new music if it did not give way.
  audio->PlayBGM(other, 1);
  Caller()->StartRoutine(audio->FadeInBGM(other, 1.0f, 0.4f));
  RunFor(world, 3);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->clip, other);
  EXPECT_NEAR(music->volume, 0.4f, 0.02f);

  Caller()->StartRoutine(audio->FadeInBGM(menu, 10.0f, 1.0f));
  RunFor(world, 0.5f);
  Caller()->StartRoutine(audio->FadeOutBGM(0.5f));
  RunFor(world, 1);
  EXPECT_FALSE(music->isPlaying());
  // The 10 s fade-in would have 8.5 s left, so a count of zero shows that it ended when the
  // fade-out took over.
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(AudioManagerTest, AFadeWhoseManagerIsGoneEndsQuietly) {
  Caller()->StartRoutine(audio->FadeOutBGM(1.0f));
  // The caller sits on another object and survives, so its routine is still stepped and has to
  // notice by itself that the manager is gone.
  world.Destroy(&audio->gameObject());
  RunFor(world, 0.5f);
  EXPECT_EQ(AudioManager::instance.get(), nullptr);
  EXPECT_EQ(world.routineCount(), 0u);
}

}  // namespace
