#pragma once
// The colony's controls in a world of their own: the side-view camera at its start pose over a
// floor, TheControls and TheControlsMobile, a screen of 1280 x 720, and the input fed the way the
// window feeds it (events queued, taking effect in the next frame).
#include <gtest/gtest.h>

#include <string>

#include "colony/characters/Character.h"
#include "colony/input/TheCamera.h"
#include "colony/input/TheControls.h"
#include "colony/input/TheControlsMobile.h"
#include "colony/world/Selectable.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/window/Screen.h"
#include "world_test_support.h"

namespace Quarrow::Testing {

class ControlsTest : public WorldTest {
 protected:
  static constexpr float kFrame = 1.0f / 60;
  static constexpr int kWidth = 1280, kHeight = 720;

  void SetUp() override {
    WorldTest::SetUp();
    engine::Input::Reset();
    screen_before = {engine::Screen::width(), engine::Screen::height()};
    engine::Screen::SetSize(kWidth, kHeight);
    Floor();
    engine::GameObject* view = Make<engine::Camera, TheCamera>("Camera");
    view->SetTag("MainCamera");
    camera = view->GetComponent<TheCamera>();
    Start(view);
    engine::GameObject* input = Start(Make<TheControls, TheControlsMobile>("Controls"));
    controls = input->GetComponent<TheControls>();
    mobile = input->GetComponent<TheControlsMobile>();
    Frames(1);
  }
  void TearDown() override {
    engine::Input::Reset();
    WorldTest::TearDown();
    engine::Screen::SetSize(screen_before.x, screen_before.y);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(kFrame);
  }
  // Where a world point is on the screen now.
  glm::vec2 ScreenOf(const glm::vec3& world_point) const {
    const glm::vec3 p = camera->cam->WorldToScreenPoint(world_point);
    return {p.x, p.y};
  }
  // A press and release of a mouse button at one point, and the frames it takes to read.
  void Click(const glm::vec2& screen, int button = 0) {
    engine::Input::QueueMouseMove(screen);
    engine::Input::QueueMouseButton(button, true);
    engine::Input::QueueMouseButton(button, false);
    Frames(2);
  }
  // One finger down at `from`, moved to `to`, lifted there.
  void Swipe(const glm::vec2& from, const glm::vec2& to) {
    engine::Input::QueueTouch(1, engine::TouchPhase::Began, from);
    Frames(1);
    engine::Input::QueueTouch(1, engine::TouchPhase::Moved, to);
    Frames(1);
    engine::Input::QueueTouch(1, engine::TouchPhase::Ended, to);
    Frames(2);
  }
  // A selectable standing on the floor, with a body the pointer's ray can hit.
  Selectable* Thing(const std::string& name, const glm::vec3& pos, float size = 1.5f) {
    engine::GameObject* o = Make<Selectable, Interactable>(name, pos);
    o->GetComponent<Selectable>()->selection_size = size;
    auto* body = o->AddComponent<engine::BoxCollider>();
    body->SetCenter({0, 1, 0});
    body->SetSize({1, 2, 1});
    Start(o);
    return o->GetComponent<Selectable>();
  }
  // A character with the same body, a colonist or not.
  Character* Person(const std::string& name, const glm::vec3& pos, bool colonist) {
    engine::GameObject* o = Make<Selectable, Interactable, Character>(name, pos);
    if (colonist) o->AddComponent<TestColonist>();
    o->GetComponent<Selectable>()->selection_size = 1.5f;
    auto* body = o->AddComponent<engine::BoxCollider>();
    body->SetCenter({0, 1, 0});
    body->SetSize({1, 2, 1});
    Start(o);
    return o->GetComponent<Character>();
  }
  static Selectable* SelectOf(Character* c) { return c->GetComponent<Selectable>(); }

  glm::ivec2 screen_before{1};
  TheCamera* camera = nullptr;
  TheControls* controls = nullptr;
  TheControlsMobile* mobile = nullptr;
};

}  // namespace Quarrow::Testing
