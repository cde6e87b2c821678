// Colony audio: named channels made on first use, the priority flag, the music that is not
// restarted, the distance fade of positional effects and the world state's volumes.
#include <gtest/gtest.h>

#include <cstring>

#include "colony/core/TheAudio.h"
#include "colony/core/TheGame.h"
#include "colony/state/SaveData.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "sound_test_support.h"
#include "world_test_support.h"

namespace Quarrow::Testing {
namespace {

// Puts a started audio object and a listening camera into the shared test world. The two clips are
// separate objects, so a test tells what plays by comparing clip pointers.
class ColonyAudioTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    audio = Start(Make<TheAudio>("Audio"))->GetComponent<TheAudio>();
    Start(Make<engine::Camera>("Camera"));  // the listener, at the origin
  }
  // Steps the world n times by dt seconds, which is what moves the play time of a source: three
  // frames at the default step give 0.3 s.
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) world->Step(dt);
  }

  TheAudio* audio = nullptr;
  // One second long, so eleven default frames run a clip out and five leave it half played.
  std::shared_ptr<engine::AudioClip> first = engine::AudioClip::Silent("first", 1.0f);
  std::shared_ptr<engine::AudioClip> second = engine::AudioClip::Silent("second", 1.0f);
};

TEST_F(ColonyAudioTest, AChannelIsAChildSourceMadeOnFirstUse) {
  EXPECT_EQ(TheAudio::Get(), audio);
  EXPECT_FALSE(audio->DoesChannelExist("order"));
  audio->PlaySFX("order", first, 1, false);
  engine::AudioSource* order = audio->GetChannel("order");
  ASSERT_TRUE(order);
  EXPECT_EQ(order->gameObject().name(), "AudioChannel-order");
  EXPECT_EQ(order->gameObject().parent(), &audio->gameObject());
  // The source's own priority is a number and has nothing to do with the bool given to PlaySFX:
  // false was passed above and 128 still stands here.
  EXPECT_EQ(order->priority, 128);
  EXPECT_FALSE(order->loop);
  EXPECT_TRUE(order->isPlaying());
  EXPECT_FALSE(audio->DoesMusicChannelExist("order")) << "effects and music are separate sets";
  // The flag is true because the clip from the first call is still playing; the channel must keep
  // its source, so a pointer taken earlier stays good.
  audio->PlaySFX("order", first, 1, true);
  EXPECT_EQ(audio->GetChannel("order"), order) << "reused";
  // Nothing for no name or no clip.
  audio->PlaySFX("", first, 1, true);
  audio->PlaySFX("ui", nullptr, 1, true);
  audio->PlayMusic("", first, 1, true);
  EXPECT_FALSE(audio->DoesChannelExist("ui"));
  EXPECT_EQ(audio->CreateChannel("", 128), nullptr);
  // Only "order" became a child. The refused calls must not leave empty sources behind.
  EXPECT_EQ(audio->gameObject().childCount(), 1);
}

TEST_F(ColonyAudioTest, ABusyChannelDropsOrCutsByThePriorityFlag) {
  audio->PlaySFX("order", first, 1, false);
  Frames(3);
  audio->PlaySFX("order", second, 1, false);
  engine::AudioSource* order = audio->GetChannel("order");
  EXPECT_EQ(order->clip, first) << "dropped while the first plays";
  // The dropped call must not rewind the running clip either: 3 frames of 0.1 s have passed and
  // the time still says so.
  EXPECT_NEAR(order->time(), 0.3f, 1e-3f);
  audio->PlaySFX("order", second, 1, true);
  EXPECT_EQ(order->clip, second) << "a priority sound cuts the first";
  EXPECT_NEAR(order->time(), 0.0f, 1e-3f);
  // 1.1 s is more than the one second of the clip, and an effect does not loop, so it ends by
  // itself.
  Frames(11);
  EXPECT_FALSE(order->isPlaying());
  audio->PlaySFX("order", first, 1, false);
  EXPECT_EQ(order->clip, first) << "a quiet channel takes any sound";
}

TEST_F(ColonyAudioTest, TheSameMusicIsNotRestartedAndAnotherTrackReplacesIt) {
  SaveData::Get()->music_volume = 0.5f;
  audio->PlayMusic("music", first, 0.4f, true);
  engine::AudioSource* music = audio->GetMusicChannel("music");
  ASSERT_TRUE(music);
  EXPECT_TRUE(music->loop);
  // The volume asked for is scaled by the music volume of the world state: 0.4 * 0.5 = 0.2.
  EXPECT_FLOAT_EQ(music->volume, 0.2f);
  Frames(5);
  audio->PlayMusic("music", first, 0.4f, true);
  EXPECT_NEAR(music->time(), 0.5f, 1e-3f) << "not restarted";
  EXPECT_TRUE(audio->IsMusicPlaying("music"));
  // A different clip replaces the running one on the same source and brings its own loop flag, so
  // the true of the earlier call must not linger.
  audio->PlayMusic("music", second, 0.4f, false);
  EXPECT_EQ(music->clip, second);
  EXPECT_FALSE(music->loop);
  EXPECT_NEAR(music->time(), 0.0f, 1e-3f);
  audio->StopMusic("music");
  EXPECT_FALSE(audio->IsMusicPlaying("music"));
  // An empty name and a channel that was never made are both accepted and do nothing.
  audio->StopMusic("");
  audio->StopMusic("nothing");
  EXPECT_FALSE(audio->IsMusicPlaying("nothing"));
}

TEST_F(ColonyAudioTest, PositionalEffectsFadeBetweenTheirRanges) {
  struct Case {
    float distance;
    float expected;  // volume of the source; < 0: nothing played
  };
  // Full volume up to 10, then a straight fade to nothing at 30. At 20 the factor is (30 - 20) /
  // (30 - 10) = 0.5, giving 0.4; at 29 it is 0.05, giving 0.04. At 29.7 it is 0.015, too faint to
  // be played although still in range.
  const Case cases[] = {{4, 0.8f}, {10, 0.8f}, {20, 0.4f}, {29, 0.8f * 0.05f}, {29.7f, -1}, {30, -1}, {60, -1}};
  int n = 0;
  for (const Case& c : cases) {
    // A new channel for each case, so a null channel proves that this very call played nothing.
    const std::string channel = "harvest" + std::to_string(n++);
    audio->PlaySFX3D(channel, first, {0, 0, c.distance}, 0.8f, 10, 30, true);
    engine::AudioSource* source = audio->GetChannel(channel);
    if (c.expected < 0) {
      EXPECT_EQ(source, nullptr) << c.distance;
    } else {
      ASSERT_TRUE(source) << c.distance;
      EXPECT_NEAR(source->volume, c.expected, 1e-4f) << c.distance;
    }
  }
  // The listener follows the colony camera when there is one.
  engine::GameObject* colony_camera = world->CreateObject("Colony camera");
  colony_camera->transform().SetPosition({0, 0, 100});
  audio->listener.Reset(colony_camera);
  // The sound is 5 away from the colony camera, inside the full range, but 95 from the camera at
  // the origin, where it would be dropped.
  audio->PlaySFX3D("near the colony camera", first, {0, 0, 95}, 1, 10, 30, true);
  EXPECT_TRUE(audio->DoesChannelExist("near the colony camera"));
}

TEST_F(ColonyAudioTest, VolumesComeFromTheWorldState) {
  SaveData* w = SaveData::Get();
  w->sfx_volume = 0.5f;
  w->music_volume = 0.25f;
  w->master_volume = 0.6f;
  audio->PlaySFX("ui", first, 0.8f, true);
  // 0.8 * 0.5 = 0.4. The master volume of 0.6 is not multiplied in here; it goes to the listener,
  // which is checked below.
  EXPECT_FLOAT_EQ(audio->GetChannel("ui")->volume, 0.4f);
  audio->PlayMusic("music", first, 0.4f, true);
  // A channel made without a remembered volume falls back to the defaults.
  audio->channels_sfx["select"].Reset(audio->CreateChannel("select", 128));
  w->sfx_volume = 1;
  w->music_volume = 1;
  // Sources that exist already take over changed settings here. Each is worked out again from the
  // volume its call asked for, so "ui" goes from 0.4 to 0.8 * 1 and the music from 0.1 to 0.4 * 1.
  audio->RefreshVolume();
  EXPECT_FLOAT_EQ(audio->GetChannel("ui")->volume, 0.8f);
  EXPECT_FLOAT_EQ(audio->GetMusicChannel("music")->volume, 0.4f);
  EXPECT_FLOAT_EQ(audio->GetChannel("select")->volume, 0.8f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.6f);
  // The listener's volume is static and outlives the world, so it is put back for the tests that
  // follow.
  engine::AudioListener::SetVolume(1);
}

TEST_F(ColonyAudioTest, TheStaticCallsGoThroughTheInstance) {
  TheAudio::SFX("shop", first, 0.5f);
  // Sent while the first clip has only just begun, so it gets through only if the static call asks
  // for priority.
  TheAudio::SFX("shop", second, 0.5f);
  EXPECT_EQ(audio->GetChannel("shop")->clip, second) << "with priority";
  TheAudio::Music("music", first, 0.4f);
  EXPECT_TRUE(audio->GetMusicChannel("music")->loop);
  TheAudio::Stop("music");
  EXPECT_FALSE(audio->IsMusicPlaying("music"));
  world->Destroy(&audio->gameObject());
  // The destroyed object is given a step to go before the instance is expected to be null.
  world->Step(0.01f);
  EXPECT_EQ(TheAudio::Get(), nullptr);
  TheAudio::SFX("shop", first, 0.5f);  // no instance: nothing
}

TEST_F(ColonyAudioTest, TheColonyStartsATrackOfThePlaylistOnTheMusicChannel) {
  content.Write("sounds/theme.wav", SilentWav(2));
  content.Write("assets/colony/GameData.json", R"({ "@type": "GameData", "music_playlist": ["theme"] })");
  content.Write("scenes/WorldMusic.json", R"({ "objects": [)" + ColonyControllers() + R"(,
      { "name": "Audio", "components": [ { "@type": "TheAudio" } ] } ] })");
  // The content is written before the state is unloaded and the world replaced, so the scene
  // starts from the new game data. The fixture's audio pointer belongs to the former world and is
  // not used from here on.
  SaveData::Unload();
  NewWorld();
  ASSERT_TRUE(world->LoadSceneNow("WorldMusic"));
  // Set after loading but before the first step, so the listener can only have it from that step.
  SaveData::Get()->master_volume = 0.7f;
  world->Step(0.1f);
  TheAudio* scene_audio = TheAudio::Get();
  ASSERT_TRUE(scene_audio);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f) << "the master volume, on its first frame";
  engine::AudioSource* music = scene_audio->GetMusicChannel("music");
  ASSERT_TRUE(music);
  ASSERT_TRUE(music->clip);
  // The playlist holds a single track, so whichever way one is picked the result is known.
  EXPECT_EQ(music->clip->name, "theme");
  EXPECT_TRUE(music->loop);
  EXPECT_FLOAT_EQ(music->volume, 0.4f);
  engine::AudioListener::SetVolume(1);
}

}  // namespace
}  // namespace Quarrow::Testing
