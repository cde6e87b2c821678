// Supplies scattered on distinct spawn points, the blinking highlight and the house cameras.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "house/CameraFollow.h"
#include "house/CollectibleItem.h"
#include "house/FollowPlayerCamera.h"
#include "house/Highlight.h"
#include "house/ItemSpawner.h"
#include "house/TopDownFollowCamera.h"
#include "house_test_support.h"
#include "support/temp_content.h"

namespace {

using house_test::kStep;
using house_test::RunFor;

// Covers three separate scene helpers, each in a world of its own: the spawner that places
// templates on free points, the highlight that blends a renderer's colour over time, and three
// cameras that place themselves relative to a player. Each test sets the component's fields, steps
// the world and compares the result with positions or colours worked out by hand.
TEST(ItemSpawnerTest, EachSettingTakesFreePointsUntilNoneIsLeft) {
  testing_support::TempContent content;
  content.Write("templates/Tin.json",
                R"({ "name": "Tin", "components": [ { "@type": "CollectibleItem", "itemType": "Food" } ] })");
  content.Write("templates/Bottle.json",
                R"({ "name": "Bottle", "components": [ { "@type": "CollectibleItem", "itemType": "Water" } ] })");
  engine::World world;
  engine::GameObject* o = world.CreateObject("Spawner");
  // Points and settings have to be in place before the spawner becomes active, hence the inactive
  // start.
  o->SetActive(false);
  auto* spawner = o->AddComponent<ItemSpawner>();
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* p = world.CreateObject("Point");
    p->transform().SetPosition({float(i) * 2, 0, 0});
    spawner->spawnPoints.emplace_back(p);
  }
  spawner->spawnPoints.emplace_back();  // a point that is gone is skipped
  // Settings are served in order: food takes two of the three usable points, so water gets the one
  // left although it asks for three.
  spawner->spawnSettings = {{Item::Food, {"Tin"}, 2}, {Item::Water, {"Bottle"}, 3}};
  o->SetActive(true);
  world.Step(kStep);
  // A set merges equal values, so finding all of 0, 2 and 4 among three items proves that no point
  // was used twice.
  std::set<float> places;
  int food = 0, water = 0;
  for (CollectibleItem* item : world.FindObjectsOfType<CollectibleItem>()) {
    places.insert(item->transform().position().x);
    food += item->itemType == Item::Food;
    water += item->itemType == Item::Water;
  }
  EXPECT_EQ(food, 2);
  EXPECT_EQ(water, 1);
  EXPECT_EQ(places, (std::set<float>{0, 2, 4}));
}

TEST(HighlightTest, BlinksToTheColourAndBackOncePerDuration) {
  engine::World world;
  engine::GameObject* o = world.CreateObject("Tin");
  auto* renderer = o->AddComponent<engine::MeshRenderer>();
  // The test keeps its own handle to this material, to tell it from the one the renderer shows
  // while blinking.
  auto red = std::make_shared<engine::Material>();
  red->color = {1, 0, 0, 1};
  renderer->materials = {red};
  auto* blink = o->AddComponent<Highlight>();
  blink->highlightColor = {0, 0, 1, 1};
  world.Step(kStep);
  // With the frame already run this makes 0.5 s, the peak of the blink. At 0.75 s the colour is
  // halfway back and at 1 s it is red again. One frame shifts the blend by about 0.033, which the
  // tolerance of 0.04 covers.
  RunFor(world, 0.5f - kStep);
  const engine::Color& c = renderer->material()->color;
  EXPECT_NEAR(c.b, 1, 0.04f);
  EXPECT_NEAR(c.r, 0, 0.04f);
  RunFor(world, 0.25f);
  EXPECT_NEAR(renderer->material()->color.r, 0.5f, 0.04f);
  EXPECT_NEAR(renderer->material()->color.b, 0.5f, 0.04f);
  RunFor(world, 0.25f);
  EXPECT_NEAR(renderer->material()->color.r, 1, 0.04f);
  EXPECT_FLOAT_EQ(red->color.r, 1);  // the shared material kept its colour
  EXPECT_FLOAT_EQ(red->color.b, 0);
}

TEST(HouseCameraTest, TheThreeCamerasKeepTheirPlaceToThePlayer) {
  engine::LogCapture log;
  engine::World world;
  engine::GameObject* player = world.CreateObject("Player");
  player->transform().SetPosition({4, 0, 2});
  auto* fixed = world.CreateObject("Fixed")->AddComponent<CameraFollow>();
  fixed->playerTransform.Reset(player);
  fixed->offset = {0, 12, -8};
  auto* top = world.CreateObject("Top")->AddComponent<TopDownFollowCamera>();
  top->target.Reset(player);
  // At 1 the camera is at its place within the two frames below, so this speed acts as a share per
  // frame and not per second.
  top->smoothSpeed = 1;
  auto* eased = world.CreateObject("Eased")->AddComponent<FollowPlayerCamera>();
  eased->playerTransform.Reset(player);
  eased->positionSmoothSpeed = 60;  // all the way in one frame of 1/60 s
  eased->rotationSmoothSpeed = 60;
  world.Step(kStep);
  world.Step(kStep);
  // Player (4, 0, 2) plus offset (0, 12, -8).
  EXPECT_EQ(fixed->transform().position(), glm::vec3(4, 12, -6));
  const glm::vec3 top_at = top->transform().position();
  EXPECT_NEAR(top_at.x, 4, 1e-4f);
  // A distance of 5 tilted by 45 degrees gives 3.54 up and 3.54 back, which puts the camera at
  // about (4, 13.54, -1.54).
  EXPECT_NEAR(top_at.y, 10 + 5 * std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(top_at.z, 2 - 5 * std::sqrt(0.5f), 1e-3f);
  const glm::vec3 to_player = glm::normalize(glm::vec3(4, 0, 2) - top_at);
  // The dot product of two unit vectors is 1 only when they point the same way, so the camera
  // looks straight at the player.
  EXPECT_NEAR(glm::dot(top->transform().forward(), to_player), 1, 1e-4f);
  const glm::vec3 eased_at = eased->transform().position();
  // The offset is left at its default here; the expected place is the player's plus (0, 10, -5).
  EXPECT_NEAR(glm::length(eased_at - glm::vec3(4, 10, -3)), 0, 1e-3f);
  EXPECT_NEAR(glm::dot(eased->transform().forward(), glm::normalize(glm::vec3(4, 0, 2) - eased_at)), 1, 1e-4f);

  // Losing the target while running has to end in a warning, with the frame completing normally.
  top->target.Reset();
  world.Step(kStep);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Camera target is not set!"));
}

}  // namespace
