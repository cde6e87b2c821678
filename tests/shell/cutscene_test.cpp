// The cut-scene on a fixed clock: the pan and zoom of the first picture, the fade of the second
// over the third, the darkening with the sound, and the colony after 5 + 3 + 3 seconds.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shell/CutsceneController.h"
#include "shell_test_support.h"
#include "support/temp_content.h"

namespace {

using shell_test::kStep;
using shell_test::RunFor;

const char* kEmptyScene = R"({ "objects": [ { "name": "Nothing" } ] })";

class CutsceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content.Write("scenes/NewBunker.json", kEmptyScene);
    content.Write("scenes/Menu.json", kEmptyScene);
  }

  engine::ui::Image* AddPicture(engine::GameObject* canvas, const std::string& name) {
    engine::GameObject* o = world.CreateObject(name, canvas);
    auto* rect = o->AddComponent<engine::ui::RectTransform>();
    rect->anchor_min = {0, 0};
    rect->anchor_max = {1, 1};
    rect->size_delta = {0, 0};
    return o->AddComponent<engine::ui::Image>();
  }
  // The scene's objects; the sequence starts at the first Step.
  void Build(float first, float fade) {
    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    third = AddPicture(canvas, "Third");
    second = AddPicture(canvas, "Second");
    first_picture = AddPicture(canvas, "First");
    engine::GameObject* o = world.CreateObject("Cutscene");
    o->SetActive(false);
    cutscene = o->AddComponent<CutsceneController>();
    cutscene->firstImage.Reset(first_picture);
    cutscene->secondImage.Reset(second);
    cutscene->thirdImage.Reset(third);
    cutscene->sirenClip = siren;
    cutscene->bombClip = bomb;
    cutscene->firstDuration = first;
    cutscene->fadeDuration = fade;
    o->SetActive(true);
  }
  engine::AudioSource* channel() const { return cutscene->audioSource.get(); }
  static bool Shown(engine::ui::Image* i) { return i->gameObject().activeSelf(); }

  testing_support::TempContent content;
  engine::World world;
  std::shared_ptr<engine::AudioClip> siren = shell_test::Clip("siren", 30), bomb = shell_test::Clip("bomb", 30);
  CutsceneController* cutscene = nullptr;
  engine::ui::Image *first_picture = nullptr, *second = nullptr, *third = nullptr;
};

TEST_F(CutsceneTest, TheDefaultSequenceLastsElevenSecondsAndEndsInTheColony) {
  Build(5, 3);
  world.Step(kStep);
  // Picture 1 with the siren, the pan and the zoom.
  ASSERT_NE(channel(), nullptr);
  EXPECT_EQ(channel()->clip, siren);
  EXPECT_TRUE(channel()->isPlaying());
  EXPECT_TRUE(Shown(first_picture));
  EXPECT_FALSE(Shown(second));
  EXPECT_FALSE(Shown(third));
  auto* rect = first_picture->GetComponent<engine::ui::RectTransform>();
  EXPECT_NEAR(rect->anchored_position.x, -200, 1e-3f);
  EXPECT_NEAR(first_picture->transform().localScale().x, 1.4f, 1e-4f);
  RunFor(world, 2.5f);
  EXPECT_NEAR(rect->anchored_position.x, -100, 2);
  EXPECT_NEAR(first_picture->transform().localScale().x, 1.2f, 0.005f);
  EXPECT_FLOAT_EQ(first_picture->transform().localScale().z, 1);
  // Picture 2: the explosion; the flash fades off the third picture.
  RunFor(world, 4);  // 6.5 s
  EXPECT_FALSE(Shown(first_picture));
  EXPECT_EQ(rect->anchored_position, glm::vec2(0, 0));
  EXPECT_FLOAT_EQ(first_picture->transform().localScale().x, 1);
  EXPECT_TRUE(Shown(second));
  EXPECT_TRUE(Shown(third));
  EXPECT_EQ(channel()->clip, bomb);
  EXPECT_NEAR(second->color.a, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(second->color.r, 1);
  // Picture 3: darkness, and the sound follows it.
  RunFor(world, 3);  // 9.5 s
  EXPECT_NEAR(second->color.a, 0, 1e-6f);
  EXPECT_NEAR(third->color.r, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(third->color.a, 1);
  EXPECT_NEAR(channel()->volume, third->color.r, 1e-6f);
  RunFor(world, 1.3f);  // 10.8 s
  EXPECT_EQ(world.activeSceneName(), "");
  EXPECT_NEAR(channel()->volume, third->color.r, 1e-6f);
  RunFor(world, 0.3f);  // 11.1 s
  EXPECT_EQ(world.activeSceneName(), "NewBunker");
}

TEST_F(CutsceneTest, WithoutAFirstDurationTheExplosionStartsInTheSameFrame) {
  Build(0, 3);
  world.Step(kStep);
  EXPECT_FALSE(Shown(first_picture));
  EXPECT_TRUE(Shown(second));
  EXPECT_TRUE(Shown(third));
  EXPECT_EQ(channel()->clip, bomb);
  EXPECT_FLOAT_EQ(channel()->volume, 1);
  RunFor(world, 6.1f);
  EXPECT_EQ(world.activeSceneName(), "NewBunker");
}

TEST_F(CutsceneTest, PhasesWithoutLengthEndAtOnce) {
  Build(0, 0);
  // The whole sequence runs in the first frame, whose end opens the colony.
  world.Step(kStep);
  EXPECT_EQ(world.activeSceneName(), "NewBunker");
}

TEST_F(CutsceneTest, ASoundThatEndedEarlyLeavesTheVolumeAlone) {
  bomb = shell_test::Clip("bomb", 1);
  Build(1, 2);
  RunFor(world, 4);  // the bomb ended at 2 s, the darkening is about half done
  EXPECT_NEAR(third->color.r, 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(channel()->volume, 1);
}

TEST_F(CutsceneTest, MissingPicturesAndClipsAreSkipped) {
  Build(1, 1);
  cutscene->firstImage.Reset();
  cutscene->secondImage.Reset();
  cutscene->sirenClip = nullptr;
  cutscene->bombClip = nullptr;
  RunFor(world, 3.1f);
  EXPECT_EQ(world.activeSceneName(), "NewBunker");
}

TEST_F(CutsceneTest, WithoutTheColonySceneTheMenuOpens) {
  testing_support::TempContent bare;
  bare.Write("scenes/Menu.json", kEmptyScene);
  engine::LogCapture log;
  Build(0.5f, 0.5f);
  RunFor(world, 1.6f);
  EXPECT_EQ(world.activeSceneName(), "Menu");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NewBunker"));
}

// The packaged cut-scene ends in the colony when the game has one, else back in the menu.
TEST(PackagedCutscene, PlaysThroughInElevenSeconds) {
  engine::World world;
  ASSERT_TRUE(world.LoadSceneNow("StartCutscene"));
  auto* cutscene = world.FindObjectOfType<CutsceneController>();
  ASSERT_NE(cutscene, nullptr);
  EXPECT_TRUE(cutscene->sirenClip);
  EXPECT_TRUE(cutscene->bombClip);
  EXPECT_TRUE(cutscene->firstImage && cutscene->secondImage && cutscene->thirdImage);
  RunFor(world, 10.8f);
  EXPECT_EQ(world.activeSceneName(), "StartCutscene");
  RunFor(world, 0.4f);
  EXPECT_EQ(world.activeSceneName(), world.SceneExists("NewBunker") ? "NewBunker" : "Menu");
}

}  // namespace
