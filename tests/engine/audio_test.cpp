/*
 * Plays silent clips through a world that has no sound device and checks which sources count as
 * playing as frames go by. The fixture builds sources that wait for an explicit Play, and Frames
 * moves the clock that ends their sounds. Sources ask for voices from the AudioSystem of the
 * world, which limits them by priority, so several tests compare a source's own state with the
 * system's voice count. The last tests cover loading clips by name, parsing WAV bytes and the
 * global listener volume.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/SceneBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class AudioTest : public ::testing::Test {
 protected:
  // Switches play_on_awake off before a frame has run, so that a sound starts when the test says
  // so. A lower priority number is more important: 0 outranks 128, which outranks 250.
  AudioSource* Source(const char* name, std::shared_ptr<AudioClip> clip = nullptr, int priority = 128) {
    auto* s = world.CreateObject(name)->AddComponent<AudioSource>();
    s->play_on_awake = false;
    s->clip = std::move(clip);
    s->priority = priority;
    return s;
  }
  // Each frame lasts 0.1 s, so the half-second clip spans exactly five of them.
  void Frames(int n) { world.RunFrames(n, 0.1f); }
  World world;
  std::shared_ptr<AudioClip> half = AudioClip::Silent("half", 0.5f);
};

}  // namespace

TEST_F(AudioTest, WithoutADeviceSoundsLastTheirLengthInEngineTime) {
  AudioSystem* audio = AudioSystem::Of(world);
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->silent()) << "tests never open the sound card";
  AudioSource* s = Source("s", half);
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  Frames(4);  // 0.4 s
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.4f, 1e-4f);
  Frames(1);  // 0.5 s: the clip is over
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio->playingVoices(), 0);
  // Play restarts; Stop ends at once.
  s->Play();
  // Together with the next three frames this makes 0.6 s since the first Play, more than the
  // clip's 0.5 s, so a Play that failed to restart would show up as silence.
  Frames(3);
  s->Play();
  Frames(3);
  EXPECT_TRUE(s->isPlaying()) << "restarted 0.3 s in, so 0.2 s are left";
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, TimeScaleDoesNotStretchSound) {
  AudioSource* s = Source("s", half);
  // Five frames are 0.5 s unscaled but just 0.05 s scaled, so a voice that followed scaled time
  // would still be playing at the check.
  world.time().time_scale = 0.1f;
  s->Play();
  Frames(5);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, LoopsNeverEndAndOneShotsOverlap) {
  AudioSource* s = Source("s", half);
  s->loop = true;
  s->Play();
  Frames(30);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.0f, 1e-3f) << "three seconds is six laps exactly";
  s->Stop();

  AudioSource* fx = Source("fx", AudioClip::Silent("long", 2.0f));
  fx->Play();
  fx->PlayOneShot(half);
  fx->PlayOneShot(half, 0.5f);
  EXPECT_EQ(AudioSystem::Of(world)->playingVoices(), 3);
  fx->Play();  // restarts its own clip, leaves the one-shots
  EXPECT_EQ(AudioSystem::Of(world)->playingVoices(), 3);
  // Stop ends the one-shots along with the source's own clip, unlike Play, which left them alone.
  fx->Stop();
  EXPECT_EQ(AudioSystem::Of(world)->playingVoices(), 0);
  // A one-shot alone counts as playing.
  AudioSource* bare = Source("bare");
  bare->PlayOneShot(half);
  EXPECT_TRUE(bare->isPlaying());
  Frames(5);
  EXPECT_FALSE(bare->isPlaying());
  bare->Play();  // no clip: nothing
  EXPECT_FALSE(bare->isPlaying());
}

TEST_F(AudioTest, PriorityDecidesWhoKeepsAVoice) {
  AudioSystem* audio = AudioSystem::Of(world);
  audio->SetMaxVoices(2);
  auto clip = AudioClip::Silent("long", 5.0f);
  AudioSource* music = Source("music", clip, 0);
  AudioSource* low = Source("low", clip, 200);
  AudioSource* mid = Source("mid", clip, 128);
  AudioSource* lower = Source("lower", clip, 250);
  music->Play();
  low->Play();
  // Both voices are taken here, by priorities 0 and 200. The newcomer's 128 beats 200, so low is
  // cut off and music stays.
  mid->Play();  // takes the voice of the less important one
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(low->isPlaying());
  EXPECT_TRUE(mid->isPlaying());
  lower->Play();  // less important than everything playing: not heard
  EXPECT_FALSE(lower->isPlaying());
  Frames(1);
  AudioSource* mid2 = Source("mid2", clip, 128);
  mid2->Play();  // as important as the oldest of its rank: takes its voice
  EXPECT_TRUE(mid2->isPlaying());
  EXPECT_FALSE(mid->isPlaying());
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(audio->playingVoices(), 2);
}

TEST_F(AudioTest, DisablingOrDestroyingASourceStopsIt) {
  AudioSource* a = Source("a", half);
  AudioSource* b = Source("b", half);
  a->Play();
  b->Play();
  a->SetEnabled(false);
  EXPECT_FALSE(a->isPlaying());
  a->Play();
  EXPECT_FALSE(a->isPlaying()) << "a disabled source plays nothing";
  // Destruction takes effect by the end of a frame, hence the frame before the count. The clip
  // would have 0.4 s left by then, so the zero comes from the destruction and not from the clip
  // running out.
  world.Destroy(&b->gameObject());
  Frames(1);
  EXPECT_EQ(AudioSystem::Of(world)->playingVoices(), 0);
}

TEST_F(AudioTest, ClipsComeFromContentByName) {
  auto hit = AudioClip::Load("hit");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->frequency, 22050);
  EXPECT_EQ(hit->channels, 1);
  EXPECT_NEAR(hit->length, 0.15f, 1e-3f);
  EXPECT_EQ(AudioClip::Load("hit"), hit) << "shared";
  // Counts add up from here on: two warnings for the two failed loads below, then two more while
  // the scene is built.
  LogCapture log;
  EXPECT_EQ(AudioClip::Load("nope"), nullptr);
  EXPECT_EQ(AudioClip::Load("../scenes/Sandbox"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);

  // Authored as a name; play_on_awake plays it when the object comes to life.
  Json scene = Json::parse(R"({ "objects": [ { "name": "Bell", "components": [
      { "@type": "AudioSource", "clip": "chime", "volume": 0.5 },
      { "@type": "AudioSource", "clip": "missing sound" } ] } ] })");
  auto roots = SceneBuilder::BuildScene(world, scene, "test");
  EXPECT_EQ(log.Count(LogLevel::Warning), 4) << "unknown sound logged with its place";
  ASSERT_EQ(roots.size(), 1u);
  auto sources = roots[0]->GetComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  ASSERT_NE(sources[0]->clip, nullptr);
  EXPECT_EQ(sources[0]->clip->name, "chime");
  // A missing clip leaves the field null but keeps the component, so both sources exist.
  EXPECT_EQ(sources[1]->clip, nullptr);
}

TEST(AudioClip, RejectsWhatItCannotPlay) {
  AudioClip c;
  std::string error;
  EXPECT_FALSE(AudioClip::ParseWav("not a wave", c, error));
  // 8000 frames per second for 0.25 s gives the 2000 frames expected below.
  std::string ok = AudioClip::Silent("x", 0.25f, 8000)->bytes;
  ASSERT_TRUE(AudioClip::ParseWav(ok, c, error)) << error;
  EXPECT_EQ(c.frames, 2000u);
  EXPECT_FLOAT_EQ(c.length, 0.25f);
  // Thirty bytes end inside the format chunk, before any sample data.
  std::string cut = ok.substr(0, 30);
  EXPECT_FALSE(AudioClip::ParseWav(cut, c, error));
  std::string big = ok;
  // The size is little-endian, so these four bytes read as 0x7FFFFFFF, far more than the string
  // holds.
  big[40] = char(0xFF), big[41] = char(0xFF), big[42] = char(0xFF), big[43] = char(0x7F);  // data size past the end
  EXPECT_FALSE(AudioClip::ParseWav(big, c, error));
  std::string floats = ok;
  floats[20] = 3;  // IEEE float samples
  EXPECT_FALSE(AudioClip::ParseWav(floats, c, error));
}

TEST(AudioListener, VolumeIsClamped) {
  AudioListener::SetVolume(2);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  AudioListener::SetVolume(-1);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  AudioListener::SetVolume(0.25f);
  EXPECT_EQ(AudioListener::volume(), 0.25f);
  // The volume is static and outlives this test, so it is put back to full for the others.
  AudioListener::SetVolume(1);
}
