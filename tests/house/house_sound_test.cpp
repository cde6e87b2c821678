// The house runs' sound service: one kept instance, named effects, the siren that loops once.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "house/HouseSoundManager.h"
#include "house_test_support.h"

namespace {

using house_test::kStep;
using house_test::RunFor;

// Checks the sound service in two conditions: fully wired to a channel with clips, and created
// bare by Instance when the scene has none. What sounds is read from the channel, which named
// effects and the siren share. The static instance ties the calls together: the first service
// keeps it, and a later copy is removed along with its object.
TEST(HouseSoundTest, EffectsByNameTheSirenAndOneInstance) {
  engine::World world;
  engine::GameObject* o = world.CreateObject("Sounds");
  // The object stays inactive until channel and clips are set, so it becomes active fully
  // configured.
  o->SetActive(false);
  auto* sounds = o->AddComponent<HouseSoundManager>();
  auto* channel = world.CreateObject("Effects")->AddComponent<engine::AudioSource>();
  channel->play_on_awake = false;
  sounds->sfxSource.Reset(channel);
  sounds->sirenSound = engine::AudioClip::Silent("siren", 2);
  sounds->soundEffects = {{"CollectItem", engine::AudioClip::Silent("pick", 0.1f), 0.5f}};
  o->SetActive(true);
  EXPECT_EQ(HouseSoundManager::Instance(world), sounds);

  sounds->PlaySoundEffect("collectitem");  // names are case-sensitive
  EXPECT_FALSE(channel->isPlaying());
  sounds->PlaySoundEffect("CollectItem");
  EXPECT_TRUE(channel->isPlaying());
  RunFor(world, 0.2f);
  EXPECT_FALSE(channel->isPlaying());

  sounds->PlaySiren();
  RunFor(world, 1);
  const float into = channel->time();
  sounds->PlaySiren();  // already sounding: not restarted
  EXPECT_FLOAT_EQ(channel->time(), into);
  // By now the siren has run for 3 s, longer than its 2 s clip, so only looping can keep it
  // sounding.
  RunFor(world, 2);
  EXPECT_TRUE(channel->isPlaying());  // it loops
  sounds->StopSiren();
  EXPECT_FALSE(channel->isPlaying());
  // Looping is a setting of the shared channel, so stopping the siren has to take it back.
  EXPECT_FALSE(channel->loop);

  engine::GameObject* copy = world.CreateObject("Copy");
  copy->AddComponent<HouseSoundManager>();
  // The raw pointer may dangle after the next frame; the reference turns false once the object is
  // destroyed.
  engine::Ref<engine::GameObject> copy_ref(copy);
  world.Step(kStep);
  EXPECT_FALSE(copy_ref);
  EXPECT_EQ(HouseSoundManager::instance.get(), sounds);
}

TEST(HouseSoundTest, WithoutOneInTheSceneABareServiceIsMadeAndDoesNothing) {
  engine::World world;
  HouseSoundManager* bare = HouseSoundManager::Instance(world);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->gameObject().name(), "HouseSoundManager");
  // The bare service has neither channel nor clips, so each of these calls has to cope with unset
  // fields.
  bare->PlaySiren();
  bare->PlaySoundEffect("DropToCar");
  bare->PlayPlayerStep();
  bare->StopSiren();
  // The service made on demand is kept: a second request returns it and does not make another.
  EXPECT_EQ(HouseSoundManager::Instance(world), bare);
}

}  // namespace
