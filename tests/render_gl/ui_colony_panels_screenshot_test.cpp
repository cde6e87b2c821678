// The building and colonist panels through the real GL device, offscreen at 1280 x 720: the build
// menu with its build information in "TestBuildings", and the colonist panel and the work
// overview in "TestCharacters" with two colonists of the packaged kind. QUARROW_COLONY_PANELS_SCREENSHOT names a file prefix to keep the
// pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "colony/characters/Colonist.h"
#include "colony/characters/ColonistManager.h"
#include "colony/core/TheData.h"
#include "colony/state/SaveData.h"
#include "colony/ui/BuildPanel.h"
#include "colony/ui/CraftSlot.h"
#include "colony/ui/WorkPanel.h"
#include "colony/world/Selectable.h"
#include "engine/core/World.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/window/Screen.h"
#include "engine/window/Window.h"

#include "gl_test_support.h"

namespace {

constexpr int kW = 1280, kH = 720;

void Keep(const std::string& name, const std::vector<uint8_t>& pixels) {
  if (const char* out = std::getenv("QUARROW_COLONY_PANELS_SCREENSHOT")) {
    std::string error;
    engine::WritePng(out + name + ".png", kW, kH, pixels, error);
  }
}

bool Dark(gl_test::Rgb c) { return c.r < 60 && c.g < 70 && c.b < 80; }

TEST(ColonyPanelsScreenshot, TheBuildMenuAndItsInformationStandLeftOfTheScreen) {
  const int w0 = engine::Screen::width(), h0 = engine::Screen::height();
  std::string error;
  auto window = gl_test::OpenOffscreen(kW, kH, error);
  ASSERT_TRUE(window) << error;
  std::vector<uint8_t> pixels;
  {
    engine::World world;
    world.SetHeadless(false);
    ASSERT_TRUE(world.LoadSceneNow("TestBuildings"));
    world.RunFrames(3, 1.0f / 60);
    Quarrow::BuildPanel* menu = Quarrow::BuildPanel::Get();
    ASSERT_TRUE(menu);
    menu->Show(true);
    world.RunFrames(2, 1.0f / 60);
    auto* first = dynamic_cast<Quarrow::CraftSlot*>(menu->slots[0].get());
    ASSERT_TRUE(first && first->active);
    first->onClick.Invoke(first);
    world.RunFrames(30, 1.0f / 60);
    pixels = window->device().ReadPixels();
  }
  Quarrow::TheData::ClearRegistries();
  Quarrow::SaveData::Unload();
  Keep("build", pixels);
  // The menu's dark panel 12 units in from the left edge, level with the screen's centre; the
  // information panel beside it, 448 units in.
  EXPECT_TRUE(Dark(gl_test::PixelAt(pixels, kW, kH, 20, kH / 2 + 200)));
  EXPECT_TRUE(Dark(gl_test::PixelAt(pixels, kW, kH, 460, kH / 2 + 190)));
  engine::Screen::SetSize(w0, h0);
}

TEST(ColonyPanelsScreenshot, TheColonistPanelAndTheWorkOverview) {
  const int w0 = engine::Screen::width(), h0 = engine::Screen::height();
  std::string error;
  auto window = gl_test::OpenOffscreen(kW, kH, error);
  ASSERT_TRUE(window) << error;
  std::vector<uint8_t> colonist, works;
  {
    engine::World world;
    world.SetHeadless(false);
    ASSERT_TRUE(world.LoadSceneNow("TestCharacters"));
    world.CreateObject("Colonists")->AddComponent<Quarrow::ColonistManager>();
    world.RunFrames(3, 1.0f / 60);
    for (float x : {-2.0f, 2.0f})
      Quarrow::Colonist::Create(Quarrow::ColonistData::Get("adult"), glm::vec3(x, 0, 0), glm::quat(1, 0, 0, 0));
    world.RunFrames(30, 1.0f / 60);
    ASSERT_EQ(Quarrow::Colonist::GetAll().size(), 2u);
    Quarrow::Colonist::GetAll().front()->GetSelectable()->Select();
    world.RunFrames(30, 1.0f / 60);
    colonist = window->device().ReadPixels();
    Quarrow::Selectable::UnselectAll();
    Quarrow::WorkPanel* panel = Quarrow::WorkPanel::Get();
    ASSERT_TRUE(panel);
    panel->Show(true);
    world.RunFrames(30, 1.0f / 60);
    works = window->device().ReadPixels();
  }
  Quarrow::TheData::ClearRegistries();
  Quarrow::SaveData::Unload();
  Keep("colonist", colonist);
  Keep("works", works);
  // The colonist panel in the bottom left, above the main bar; the overview in the middle.
  EXPECT_TRUE(Dark(gl_test::PixelAt(colonist, kW, kH, 20, 110)));
  EXPECT_TRUE(Dark(gl_test::PixelAt(works, kW, kH, kW / 2 - 380, kH / 2 + 250)));
  engine::Screen::SetSize(w0, h0);
}

}  // namespace
