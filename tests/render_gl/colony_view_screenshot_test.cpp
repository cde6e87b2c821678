// A colony scene through the colony camera and the real GL device, offscreen: the sky above the
// horizon, the lit ground below it, and the storage building where the side view puts it; then
// a click at the storage's place in the picture selects it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "colony/core/TheData.h"
#include "colony/input/TheCamera.h"
#include "colony/input/TheControls.h"
#include "colony/state/SaveData.h"
#include "colony/ui/TheUI.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/window/Screen.h"
#include "engine/window/Window.h"

#include "gl_test_support.h"

namespace {

using gl_test::Near;
using gl_test::Rgb;

constexpr int kWidth = 640, kHeight = 360;

TEST(ColonyViewScreenshot, TheColonyIsDrawnWhereTheSideViewPutsIt) {
  const int w0 = engine::Screen::width(), h0 = engine::Screen::height();
  engine::Input::Reset();
  std::string error;
  auto window = gl_test::OpenOffscreen(kWidth, kHeight, error);
  ASSERT_NE(window, nullptr) << error;
  std::vector<uint8_t> pixels;
  glm::vec2 storage_on_screen(0.0f);
  bool storage_selected = false;
  {
    engine::World world;
    world.SetHeadless(false);
    ASSERT_TRUE(world.LoadSceneNow("TestBuildings"));
    // The colony screen's bars would cover the storage's spot; this test looks at the world.
    if (Quarrow::TheUI* ui = Quarrow::TheUI::Get()) ui->gameObject().SetActive(false);
    ASSERT_NE(world.Instantiate(engine::TemplateRef{"ColonyCamera"}), nullptr);
    ASSERT_NE(world.Instantiate(engine::TemplateRef{"ColonyControls"}), nullptr);
    engine::GameObject* sun = world.CreateObject("Sun");
    sun->transform().SetEulerAngles({50, 150, 0});
    sun->AddComponent<engine::Light>();
    world.RunFrames(3, 1.0f / 60);
    pixels = window->device().ReadPixels();
    ASSERT_EQ(pixels.size(), size_t(kWidth * kHeight * 4));

    Quarrow::TheCamera* view = Quarrow::TheCamera::Get();
    ASSERT_NE(view, nullptr);
    const glm::vec3 front = view->cam->WorldToScreenPoint({-9, 1.25f, 2});  // the storage's near face
    storage_on_screen = {front.x, front.y};
    // The same point clicked: the storage is what the player picks there.
    engine::Input::QueueMouseMove(storage_on_screen);
    engine::Input::QueueMouseButton(0, true);
    engine::Input::QueueMouseButton(0, false);
    world.RunFrames(2, 1.0f / 60);
    for (Quarrow::Selectable* s : Quarrow::Selectable::GetAllSelected())
      storage_selected = storage_selected || s->gameObject().name() == "First storage";
  }
  Quarrow::TheData::ClearRegistries();
  Quarrow::SaveData::Unload();
  engine::Input::Reset();
  if (const char* out = std::getenv("QUARROW_COLONY_SCREENSHOT")) {
    std::string e;
    engine::WritePng(out, kWidth, kHeight, pixels, e);
  }
  window.reset();
  engine::Screen::SetSize(w0, h0);

  auto at = [&](int x, int y) { return gl_test::PixelAt(pixels, kWidth, kHeight, x, y); };
  EXPECT_TRUE(Near(at(kWidth / 2, kHeight - 4), {143, 180, 217}, 8)) << "the sky at the top";
  // The horizon lies a little below the middle: the camera stands 4 units up, looking level.
  for (int x : {10, kWidth - 10}) {
    const Rgb ground = at(x, 8);
    EXPECT_GT(ground.g, ground.r + 20) << "the lit green ground at the bottom, x " << x;
    EXPECT_GT(ground.g, ground.b + 20) << x;
    EXPECT_TRUE(Near(at(x, kHeight / 2 + 20), {143, 180, 217}, 8)) << "sky just above the middle, x " << x;
  }
  const Rgb ground = at(kWidth - 10, 8);
  ASSERT_GT(storage_on_screen.x, 0);
  ASSERT_LT(storage_on_screen.x, kWidth);
  const Rgb storage = at(int(storage_on_screen.x), int(storage_on_screen.y));
  EXPECT_GT(storage.r, storage.g + 10) << "brown, as the storage is";
  EXPECT_GT(storage.g, storage.b + 10);
  EXPECT_FALSE(Near(storage, ground, 20));
  EXPECT_TRUE(storage_selected);
}

}  // namespace
