// The packaged bunker through the real GL device, offscreen: the shelves with what the alarm run
// brought, the family in their places and the day's scenario panel, at known regions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Screenshot.h"
#include "house/BunkerInventory.h"

#include "gl_test_support.h"

namespace {

using gl_test::Near;
using gl_test::Rgb;

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kPixelsPerUnit = kHeight / 10.0f;  // the camera shows 10 units of height

// The screen point of a world point on the bunker's wall.
int X(float x) { return static_cast<int>(kWidth / 2 + x * kPixelsPerUnit); }
int Y(float y) { return static_cast<int>(kHeight / 2 + y * kPixelsPerUnit); }

TEST(BunkerScreenshot, TheShelvesAndTheFamilyAtKnownRegions) {
  engine::Preferences::DeleteKey("SaveData");
  std::string error;
  auto window = gl_test::OpenOffscreen(kWidth, kHeight, error);
  ASSERT_TRUE(window) << error;
  std::vector<uint8_t> pixels;
  {
    engine::World world;
    world.SetHeadless(false);
    BunkerStock& stock = BunkerInventory::StockOf(world);
    stock.itemCounts[Item::Food] = 4;
    stock.itemCounts[Item::Water] = 2;
    stock.storedItems = {Item::FirstAid, Item::Radio};
    ASSERT_TRUE(world.LoadSceneNow("Bunker"));
    world.RunFrames(3, 1.0f / 60);
    pixels = window->device().ReadPixels();
  }
  ASSERT_EQ(pixels.size(), size_t(kWidth * kHeight * 4));
  if (const char* out = std::getenv("QUARROW_BUNKER_SCREENSHOT")) engine::WritePng(out, kWidth, kHeight, pixels, error);
  auto at = [&](float x, float y) { return gl_test::PixelAt(pixels, kWidth, kHeight, X(x), Y(y)); };

  // The wooden boards of the shelf unit, between the tins.
  EXPECT_TRUE(Near(at(-5.2f, 1.3f), {122, 84, 50}, 14));
  EXPECT_TRUE(Near(at(-5.2f, -0.7f), {122, 84, 50}, 14));
  // Four tins on the top board (their orange label), the fifth and sixth places empty.
  for (float x : {-7.6f, -6.65f, -5.7f, -4.75f}) EXPECT_TRUE(Near(at(x, 1.83f), {214, 120, 40}, 16)) << x;
  EXPECT_FALSE(Near(at(-3.8f, 1.83f), {214, 120, 40}, 40));
  // The first-aid box's red cross on the bottom board.
  EXPECT_TRUE(Near(at(-7.6f, -2.17f), {214, 40, 40}, 16));
  // Bob, Betty and Billy in their shirts.
  EXPECT_TRUE(Near(at(0.0f, -2.3f), {60, 100, 170}, 16));
  EXPECT_TRUE(Near(at(1.7f, -2.4f), {180, 60, 90}, 16));
  EXPECT_TRUE(Near(at(3.3f, -3.0f), {70, 150, 80}, 16));
}

}  // namespace
