/*
 * Builds a small UI world for tests: UIScene sets the screen size, creates a canvas and hands out
 * objects parented to it. Tests add rectangles, then call Step to advance the world, and Tap
 * drives the scripted pointer through those same steps. The earlier screen size is put back when
 * the scene goes away.
 */
#pragma once
// A world with one overlay canvas, helpers to add rectangles to it and a scripted pointer.
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/window/Screen.h"

namespace ui_test {

// The screen size is process-wide: a test that changes it puts it back.
struct KeepScreenSize {
  int width = engine::Screen::width(), height = engine::Screen::height();
  ~KeepScreenSize() { engine::Screen::SetSize(width, height); }
};

struct RectPlacement {
  // Tests fill this by position in brace lists, so the order of the fields matters. The defaults
  // give a 100 × 100 box centred on its parent.
  glm::vec2 anchor_min{0.5f}, anchor_max{0.5f}, pivot{0.5f}, position{0}, size{100};
};

class UIScene {
 public:
  explicit UIScene(glm::vec2 screen = {1920, 1080}, glm::vec2 reference = {1920, 1080}) {
    ui = engine::ui::UISystem::Of(world);
    // Must be read before SetScreenSize below, or the destructor would restore the test's own
    // size.
    previous_screen_ = ui->screenSize();
    ui->SetScreenSize(screen);
    canvas_object = world.CreateObject("Canvas");
    canvas_object->AddComponent<engine::ui::RectTransform>();
    canvas = canvas_object->AddComponent<engine::ui::Canvas>();
    canvas->reference_resolution = reference;
  }

  // The destructor body runs before the members are destroyed, so `world` is still alive when `ui`
  // is used here.
  ~UIScene() { ui->SetScreenSize(previous_screen_); }
  UIScene(const UIScene&) = delete;
  UIScene& operator=(const UIScene&) = delete;

  // A null parent means the canvas itself.
  engine::GameObject* Add(const std::string& name, engine::GameObject* parent, const RectPlacement& place = {}) {
    engine::GameObject* o = world.CreateObject(name, parent ? parent : canvas_object);
    auto* rt = o->AddComponent<engine::ui::RectTransform>();
    rt->anchor_min = place.anchor_min;
    rt->anchor_max = place.anchor_max;
    rt->pivot = place.pivot;
    rt->anchored_position = place.position;
    rt->size_delta = place.size;
    return o;
  }
  // Requires an object that has a RectTransform, as those from Add do; the pointer is not checked.
  static engine::ui::RectTransform& Rect(engine::GameObject* o) { return *o->GetComponent<engine::ui::RectTransform>(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
  }
  engine::ui::ScriptedPointer& pointer() { return ui->scriptedPointer(); }
  // Down at `from`, a frame, up at `to`, a frame.
  void Tap(glm::vec2 from, glm::vec2 to, engine::ui::PointerButton button = engine::ui::PointerButton::Left) {
    // Press, movement and release each get their own frame, so a tap takes three steps even when
    // both points are equal.
    pointer().MoveTo(from);
    pointer().Press(button);
    Step();
    pointer().MoveTo(to);
    Step();
    pointer().Release(button);
    Step();
  }
  void Tap(glm::vec2 at, engine::ui::PointerButton button = engine::ui::PointerButton::Left) { Tap(at, at, button); }

  engine::World world;
  engine::ui::UISystem* ui = nullptr;
  engine::GameObject* canvas_object = nullptr;
  engine::ui::Canvas* canvas = nullptr;

 private:
  glm::vec2 previous_screen_{0};
};

}  // namespace ui_test
