// The tween player: keys, restart, triggers, chaining, clips from content.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIAnimator.h"
#include "support/temp_content.h"
#include "ui_test_support.h"

using namespace engine::ui;

namespace {
// Builds a clip with one alpha track and two keys, at 0 and at `seconds`. Key values are lists
// because other properties, such as a position, need more than one number.
TweenClip Fade(const std::string& name, float from, float to, float seconds) {
  TweenClip clip;
  clip.name = name;
  TweenTrack track;
  track.property = TweenProperty::Alpha;
  track.keys = {{0, {from}}, {seconds, {to}}};
  clip.tracks.push_back(track);
  return clip;
}
}  // namespace

TEST(UIAnimator, PlaysKeysRestartsFromTheBeginningAndChains) {
  ui_test::UIScene scene;
  engine::GameObject* banner = scene.Add("Banner", nullptr);
  auto* group = banner->AddComponent<CanvasGroup>();
  auto* anim = banner->AddComponent<UIAnimator>();
  anim->clips = {Fade("show", 0, 1, 0.5f), Fade("hide", 1, 0, 0.25f)};
  anim->clips[0].next = "hide";

  anim->Play("show");
  // Play applies the first key at once, before any step of the world.
  EXPECT_EQ(group->alpha, 0.0f);
  for (int i = 0; i < 15; ++i) scene.world.Step(1.0f / 60);  // 0.25 s
  // Halfway through the 0.5 s clip. One frame moves alpha by about 0.033, so the tolerance is
  // tighter than a single frame.
  EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
  anim->SetTrigger("show");  // back to the start
  EXPECT_EQ(group->alpha, 0.0f);
  // Another 30 frames make the full 0.5 s from the restart, enough to finish "show" and hand over
  // to the clip named in `next`.
  for (int i = 0; i < 30; ++i) scene.world.Step(1.0f / 60);
  EXPECT_EQ(anim->currentClip(), "hide");
  // 20 frames are about 0.33 s, longer than the 0.25 s of "hide", which has no follower and so
  // stops.
  for (int i = 0; i < 20; ++i) scene.world.Step(1.0f / 60);
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_EQ(group->alpha, 0.0f);

  engine::LogCapture log;
  anim->Play("missing");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "missing"));
}

TEST(UIAnimator, ClipsComeFromContentAndAnimateChildren) {
  testing_support::TempContent content;
  content.Write("scenes/Shop.json", R"({ "objects": [
    { "name": "Canvas", "components": [ {"@type": "Canvas"} ], "children": [
      { "name": "Slot", "components": [
          {"@type": "UIAnimator", "clips": [ { "name": "gain", "tracks": [
              { "target": "Icon", "property": "Scale", "ease": "EaseInOut",
                "keys": [ {"time": 0, "value": [1.5]}, {"time": 0.2, "value": [1]} ] },
              { "target": "Icon", "property": "AnchoredPosition",
                "keys": [ {"time": 0, "value": [0, -20]}, {"time": 0.2, "value": [0, 0]} ] } ] } ] } ],
        "children": [ { "name": "Icon", "components": [ {"@type": "Image"} ] } ] } ] } ] })");
  engine::World world;
  ASSERT_TRUE(world.LoadSceneNow("Shop"));
  engine::GameObject* icon = world.Find("Icon");
  ASSERT_NE(icon, nullptr);
  // The trigger carries the clip's name, and the tracks reach the child through their "target".
  world.Find("Slot")->GetComponent<UIAnimator>()->SetTrigger("gain");
  // The key holds a single number, 1.5, which is spread over all three axes.
  EXPECT_EQ(icon->transform().localScale(), glm::vec3(1.5f));
  EXPECT_EQ(icon->GetComponent<RectTransform>()->anchored_position, glm::vec2(0, -20));
  // 0.4 s in all, twice the clip's length, so the last keys must hold exactly after the end.
  for (int i = 0; i < 20; ++i) world.Step(0.02f);
  EXPECT_EQ(icon->transform().localScale(), glm::vec3(1));
  EXPECT_EQ(icon->GetComponent<RectTransform>()->anchored_position, glm::vec2(0, 0));
}
