#pragma once
// Shared pieces of the colony interface tests: a screen canvas of 1280 x 720 canvas units on a
// screen of the same size (so canvas units are pixels, origin at the centre), panels and slots
// made on it, and pointer events made by hand.
#include <gtest/gtest.h>

#include <string>

#include "colony/ui/UIPanel.h"
#include "colony/ui/UISlot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "world_test_support.h"

namespace Quarrow::Testing {

constexpr float kScreenW = 1280, kScreenH = 720;
constexpr float kFrame = 0.05f;  // seconds

class UITest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    screen_before = engine::ui::UISystem::Of(*world)->screenSize();
    engine::ui::UISystem::Of(*world)->SetScreenSize({kScreenW, kScreenH});
    MakeCanvas();
  }
  // A new world with its own canvas.
  void NewWorld() {
    WorldTest::NewWorld();
    MakeCanvas();
  }
  void MakeCanvas() {
    canvas = world->CreateObject("Canvas");
    auto* c = canvas->AddComponent<engine::ui::Canvas>();
    c->scale_mode = engine::ui::CanvasScaleMode::ConstantPixelSize;
  }

  void TearDown() override {
    engine::ui::UISystem::Of(*world)->SetScreenSize(screen_before);
    WorldTest::TearDown();
  }

  // An object under the canvas at `pos` (canvas units from the centre), `size` wide, made
  // inactive so its components can be filled before their creation steps.
  template <class... Components>
  engine::GameObject* MakeUI(const std::string& name, const glm::vec2& pos, const glm::vec2& size,
                             engine::GameObject* parent = nullptr) {
    engine::GameObject* o = world->CreateObject(name, parent ? parent : canvas);
    o->SetActive(false);
    auto& rect = engine::ui::EnsureRectTransform(*o);
    rect.anchored_position = pos;
    rect.size_delta = size;
    (o->AddComponent<Components>(), ...);
    return o;
  }

  // Runs frames of kFrame for `seconds`.
  void Wait(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) world->Step(kFrame);
  }

  // A pointer event at a canvas point.
  static engine::ui::PointerEventData At(const glm::vec2& canvas_point,
                                         engine::ui::PointerButton button = engine::ui::PointerButton::Left) {
    engine::ui::PointerEventData e;
    e.button = button;
    e.position = canvas_point + glm::vec2(kScreenW, kScreenH) * 0.5f;
    return e;
  }

  engine::GameObject* canvas = nullptr;
  glm::vec2 screen_before{0};
};

}  // namespace Quarrow::Testing
