// Pointer routing: clicks, press capture, hover, canvas groups letting taps through to the
// world, toggles and sliders, and handlers bound by name in content.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventRelay.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ViewHooks.h"
#include "support/temp_content.h"
#include "core_test_components.h"
#include "ui_test_support.h"

using engine::GameObject;
using engine::ui::Button;
using engine::ui::CanvasGroup;
using engine::ui::Image;
using engine::ui::PointerButton;
using engine::ui::PointerEventData;
using engine::ui::PointerEventRelay;
using ui_test::RectPlacement;
using ui_test::UIScene;

namespace {

using Log = std::vector<std::string>;

// Records every pointer event an object receives as "<name>:<event>[:<button>]".
PointerEventRelay* Record(GameObject* o, Log& log) {
  auto* relay = o->AddComponent<PointerEventRelay>();
  const std::string n = o->name();
  auto button = [](const PointerEventData& e) { return e.button == PointerButton::Left ? "" : e.button == PointerButton::Right ? ":right" : ":middle"; };
  relay->onPointerDown.Add([&log, n, button](const PointerEventData& e) { log.push_back(n + ":down" + button(e)); });
  relay->onPointerUp.Add([&log, n, button](const PointerEventData& e) { log.push_back(n + ":up" + button(e)); });
  relay->onPointerClick.Add([&log, n, button](const PointerEventData& e) { log.push_back(n + ":click" + button(e)); });
  relay->onPointerEnter.Add([&log, n](const PointerEventData&) { log.push_back(n + ":enter"); });
  relay->onPointerExit.Add([&log, n](const PointerEventData&) { log.push_back(n + ":exit"); });
  return relay;
}

// A 200×100 button with its bottom-left corner at `at` on a 1920×1080 canvas.
Button* AddButton(UIScene& scene, const std::string& name, glm::vec2 at, GameObject* parent = nullptr) {
  GameObject* o = scene.Add(name, parent, {{0, 0}, {0, 0}, {0, 0}, at, {200, 100}});
  o->AddComponent<Image>();
  return o->AddComponent<Button>();
}

// Sets the world hook for one test: every point outside the UI hits `target`.
struct WorldUnderEverything {
  explicit WorldUnderEverything(GameObject* target) : saved(engine::ui::GetViewHooks()) {
    // Physics answers rays; the canvas makes them from the camera.
    engine::ui::GetViewHooks().screen_ray = [](engine::World&, const glm::vec2& p) {
      return std::optional<engine::ui::ScreenRay>({{p, -10}, {0, 0, 1}});
    };
    engine::ui::GetViewHooks().raycast_ray = [target](engine::World&, const engine::ui::ScreenRay& ray) {
      return std::optional<engine::ui::WorldPointerHit>({target, ray.origin + ray.direction * 10.0f, 10});
    };
  }
  ~WorldUnderEverything() { engine::ui::GetViewHooks() = saved; }
  engine::ui::ViewHooks saved;
};

}  // namespace

TEST(UIEvents, ClickNeedsDownAndUpOnTheSameElementAndTheUpGoesToThePressedOne) {
  UIScene scene;
  Button* ok = AddButton(scene, "Ok", {100, 100});
  Button* other = AddButton(scene, "Other", {400, 100});
  int ok_clicks = 0, other_clicks = 0;
  ok->onClick.Add([&] { ++ok_clicks; });
  other->onClick.Add([&] { ++other_clicks; });
  Log log;
  Record(&ok->gameObject(), log);
  Record(&other->gameObject(), log);

  scene.Tap({150, 150});
  EXPECT_EQ(ok_clicks, 1);
  EXPECT_EQ(log, (Log{"Ok:enter", "Ok:down", "Ok:up", "Ok:click"}));

  // Pressed on Ok, released over Other: Ok gets the up, nobody clicks, Other only sees the hover.
  log.clear();
  scene.Tap({150, 150}, {450, 150});
  EXPECT_EQ(ok_clicks, 1);
  EXPECT_EQ(other_clicks, 0);
  EXPECT_EQ(log, (Log{"Ok:down", "Ok:exit", "Other:enter", "Ok:up"}));

  // Pressed on empty canvas, released over Ok: no click.
  log.clear();
  scene.Tap({1000, 800}, {150, 150});
  EXPECT_EQ(ok_clicks, 1);
  EXPECT_EQ(log, (Log{"Other:exit", "Ok:enter"}));

  // The right button reaches handlers with its button, but a button only answers the left one.
  log.clear();
  scene.Tap({150, 150}, PointerButton::Right);
  EXPECT_EQ(ok_clicks, 1);
  EXPECT_EQ(log, (Log{"Ok:down:right", "Ok:up:right", "Ok:click:right"}));
}

TEST(UIEvents, TopmostElementTakesTheTapAndChildrenPassItToTheirHandler) {
  UIScene scene;
  Button* below = AddButton(scene, "Below", {100, 100});
  Button* above = AddButton(scene, "Above", {150, 100});  // later sibling: drawn on top
  // An icon inside Above has no handler of its own: its tap belongs to Above.
  GameObject* icon = scene.Add("Icon", &above->gameObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}});
  icon->AddComponent<Image>();
  int below_clicks = 0, above_clicks = 0;
  below->onClick.Add([&] { ++below_clicks; });
  above->onClick.Add([&] { ++above_clicks; });

  scene.Tap({200, 150});  // both rectangles
  scene.Tap({250, 150});  // on the icon
  EXPECT_EQ(above_clicks, 2);
  EXPECT_EQ(below_clicks, 0);
  scene.Tap({120, 150});  // only Below
  EXPECT_EQ(below_clicks, 1);

  // A canvas with a higher sorting order is above the first one everywhere.
  GameObject* top_canvas = scene.world.CreateObject("Top");
  top_canvas->AddComponent<engine::ui::RectTransform>();
  top_canvas->AddComponent<engine::ui::Canvas>()->sorting_order = 5;
  Button* cover = AddButton(scene, "Cover", {100, 100}, top_canvas);
  int cover_clicks = 0;
  cover->onClick.Add([&] { ++cover_clicks; });
  scene.Tap({120, 150});
  EXPECT_EQ(cover_clicks, 1);
  EXPECT_EQ(below_clicks, 1);

  // Moving from the icon to its button's own area does not leave the button.
  Log log;
  Record(&above->gameObject(), log);
  scene.pointer().MoveTo({250, 150});
  scene.Step();
  scene.pointer().MoveTo({340, 190});
  scene.Step();
  EXPECT_EQ(log, (Log{"Above:enter"}));
}

TEST(UIEvents, CanvasGroupsCascadeAndANonBlockingGroupLetsTapsThroughToTheWorld) {
  UIScene scene;
  GameObject* world_object = scene.world.CreateObject("Crate");
  Log log;
  Record(world_object, log);
  WorldUnderEverything hook(world_object);

  GameObject* panel = scene.Add("Panel", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  panel->AddComponent<Image>();
  auto* group = panel->AddComponent<CanvasGroup>();
  Button* button = AddButton(scene, "Button", {100, 100}, panel);
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });

  // Invisible but blocking: the panel still takes the tap.
  group->alpha = 0;
  scene.Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.empty());

  // Invisible and not blocking: the tap lands on the world object, the UI does not claim it.
  group->blocks_pointer = false;
  scene.pointer().MoveTo({150, 150});
  scene.pointer().Press();
  scene.Step();
  EXPECT_FALSE(scene.ui->IsPointerOverUI());
  EXPECT_EQ(scene.ui->HoveredObject(), world_object);
  std::optional<glm::vec3> hit_point;
  world_object->GetComponent<PointerEventRelay>()->onPointerClick.Add(
      [&](const PointerEventData& e) { hit_point = e.world_point; });
  scene.pointer().Release();
  scene.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log, (Log{"Crate:enter", "Crate:down", "Crate:up", "Crate:click"}));
  ASSERT_TRUE(hit_point);
  EXPECT_EQ(*hit_point, glm::vec3(150, 150, 0));

  // Blocking but not interactable: the UI swallows the tap and the button ignores it.
  group->blocks_pointer = true;
  group->alpha = 1;
  group->interactable = false;
  log.clear();
  scene.pointer().MoveTo({150, 150});
  scene.Step();
  EXPECT_TRUE(scene.ui->IsPointerOverUI());
  scene.Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log, (Log{"Crate:exit"}));
  EXPECT_FALSE(button->IsInteractable());

  // A group below that ignores its parents is interactable again.
  auto* own = button->gameObject().AddComponent<CanvasGroup>();
  own->ignore_parent_groups = true;
  scene.Tap({150, 150});
  EXPECT_EQ(clicks, 2);
}

TEST(UIEvents, GroupAlphaMultipliesIntoWhatIsDrawn) {
  UIScene scene;
  GameObject* outer = scene.Add("Outer", nullptr);
  outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* inner = scene.Add("Inner", outer);
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* image = inner->AddComponent<Image>();
  image->color = {1, 0, 0, 0.8f};
  GameObject* hidden = scene.Add("Hidden", nullptr);
  hidden->AddComponent<CanvasGroup>()->alpha = 0;
  hidden->AddComponent<Image>();
  scene.Step();
  auto lists = scene.ui->BuildDrawLists();
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists[0].quads.size(), 1u);  // nothing drawn at alpha 0
  EXPECT_NEAR(lists[0].quads[0].color[0].a, 0.2f, 1e-5f);
  EXPECT_EQ(lists[0].quads[0].color[0].r, 1.0f);
}

TEST(UIEvents, PointerOverUIFollowsEachTouchAndStillAnswersOnTheFrameOfTheTap) {
  UIScene scene;
  AddButton(scene, "Button", {100, 100});
  scene.pointer().Touch(0, {150, 150});
  scene.pointer().Touch(1, {900, 900});
  scene.Step();
  EXPECT_TRUE(scene.ui->IsPointerOverUI(1));
  EXPECT_FALSE(scene.ui->IsPointerOverUI(2));
  EXPECT_TRUE(scene.ui->IsPointerOverUI());
  scene.pointer().EndTouch(0);
  scene.Step();
  EXPECT_TRUE(scene.ui->IsPointerOverUI(1)) << "the frame the finger lifts";
  scene.Step();
  EXPECT_FALSE(scene.ui->IsPointerOverUI(1));
  EXPECT_FALSE(scene.ui->IsPointerOverUI());
}

TEST(UIEvents, ALiftedFingerClicksWhereItWas) {
  UIScene scene;
  Button* button = AddButton(scene, "Button", {100, 100});
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  scene.pointer().Touch(0, {150, 150});
  scene.Step();
  scene.pointer().EndTouch(0);
  scene.Step();
  EXPECT_EQ(clicks, 1);
}

TEST(UIEvents, ADestroyedPressTargetGetsNoUpAndNothingCrashes) {
  UIScene scene;
  Button* button = AddButton(scene, "Button", {100, 100});
  Log log;
  Record(&button->gameObject(), log);
  button->onClick.Add([] {});
  scene.pointer().MoveTo({150, 150});
  scene.pointer().Press();
  scene.Step();
  scene.world.Destroy(&button->gameObject());
  scene.Step();
  scene.pointer().Release();
  scene.Step();
  EXPECT_EQ(log, (Log{"Button:enter", "Button:down"}));
}

TEST(UIEvents, ToggleIsSilentWhenSetByCodeAndNotifiesOnAClick) {
  UIScene scene;
  GameObject* o = scene.Add("Toggle", nullptr, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100}});
  o->AddComponent<Image>();
  GameObject* check = scene.Add("Check", o);
  auto* mark = check->AddComponent<Image>();
  auto* toggle = o->AddComponent<engine::ui::Toggle>();
  toggle->graphic = mark;
  std::vector<bool> heard;
  toggle->onValueChanged.Add([&](bool on) { heard.push_back(on); });

  toggle->SetIsOn(true);
  toggle->SetIsOn(false);
  toggle->SetIsOn(true);
  scene.Step();
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(mark->enabled());

  scene.Tap({150, 150});
  EXPECT_EQ(heard, (std::vector<bool>{false}));
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(mark->enabled());

  toggle->SetInteractable(false);
  scene.Tap({150, 150});
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_FALSE(toggle->isOn());
}

TEST(UIEvents, SliderFollowsThePressAndTheDrag) {
  UIScene scene;
  GameObject* o = scene.Add("Slider", nullptr, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 40}});
  o->AddComponent<Image>();
  GameObject* fill = scene.Add("Fill", o, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  auto* slider = o->AddComponent<engine::ui::Slider>();
  slider->min_value = 0;
  slider->max_value = 10;
  slider->fill_rect = fill->GetComponent<engine::ui::RectTransform>();
  std::vector<float> heard;
  slider->onValueChanged.Add([&](float v) { heard.push_back(v); });

  scene.pointer().MoveTo({200, 120});  // a quarter of the way
  scene.pointer().Press();
  scene.Step();
  EXPECT_NEAR(slider->value, 2.5f, 1e-4f);
  scene.pointer().MoveTo({700, 300});  // past the end, off the slider: still dragging
  scene.Step();
  EXPECT_NEAR(slider->value, 10, 1e-4f);
  scene.pointer().Release();
  scene.Step();
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(fill->GetComponent<engine::ui::RectTransform>()->anchor_max.x, 1.0f);

  slider->SetValueWithoutNotify(5);
  slider->SetValue(5);  // unchanged: no call
  slider->whole_numbers = true;
  slider->SetValue(7.6f);
  EXPECT_EQ(heard.back(), 8.0f);
  EXPECT_EQ(heard.size(), 3u);
}

TEST(UIEvents, ButtonsBoundByNameInContentCallTheirHandlers) {
  testing_support::TempContent content;
  content.Write("scenes/Menu.json", R"({ "scene": "Menu", "objects": [
    { "name": "Listener", "components": [ {"@type": "Recorder", "label": "menu"} ] },
    { "name": "Canvas", "components": [
        {"@type": "RectTransform"},
        {"@type": "Canvas", "reference_resolution": [1920, 1080]} ],
      "children": [
        { "name": "Play", "components": [
            {"@type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [0, 0], "pivot": [0, 0],
             "anchored_position": [100, 100], "size_delta": [300, 80]},
            {"@type": "Image", "color": "#336699"},
            {"@type": "Button", "onClick": [ {"target": "Listener", "method": "Say", "argument": "play"} ]} ],
          "children": [
            { "name": "Label", "components": [ {"@type": "Text", "text": "Играть", "font_size": 32} ] } ] } ] } ] })");
  ui_test::KeepScreenSize keep_screen;
  engine::World world;
  ASSERT_TRUE(world.LoadSceneNow("Menu"));
  core_test::Journal().clear();
  auto* ui = engine::ui::UISystem::Of(world);
  ui->SetScreenSize({960, 540});  // half scale: the button spans 50..200 × 50..90
  ui->scriptedPointer().MoveTo({190, 85});
  ui->scriptedPointer().Press();
  world.Step(0.02f);
  ui->scriptedPointer().Release();
  world.Step(0.02f);
  const auto& journal = core_test::Journal();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "menu:say play"), 1);
}

TEST(UIEvents, WorldSpaceCanvasesAreHitThroughTheCameraRay) {
  // A camera looking along +z whose screen pixel (x, y) sees the world point (x, y) / 100.
  auto& hooks = engine::ui::GetViewHooks();
  const engine::ui::ViewHooks saved = hooks;
  hooks.raycast_world = nullptr;
  hooks.screen_ray = [](engine::World&, const glm::vec2& p) {
    return std::optional<engine::ui::ScreenRay>({{p.x / 100, p.y / 100, -10}, {0, 0, 1}});
  };
  hooks.world_to_screen = [](engine::World&, const glm::vec3& w) { return std::optional<glm::vec3>({w.x * 100, w.y * 100, w.z + 10}); };
  {
    UIScene scene;
    GameObject* bar_canvas = scene.world.CreateObject("HP");
    bar_canvas->transform().SetLocalPosition({3, 2, 5});
    bar_canvas->transform().SetLocalScale({0.01f, 0.01f, 0.01f});  // 100 canvas units a metre
    auto* rt = bar_canvas->AddComponent<engine::ui::RectTransform>();
    rt->size_delta = {400, 200};
    bar_canvas->AddComponent<engine::ui::Canvas>()->render_mode = engine::ui::CanvasRenderMode::WorldSpace;
    GameObject* o = scene.world.CreateObject("Collect", bar_canvas);
    auto* orct = o->AddComponent<engine::ui::RectTransform>();
    orct->size_delta = {100, 100};
    orct->anchored_position = {100, 0};
    o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });

    scene.Tap({300, 200});  // the canvas centre: no button there
    EXPECT_EQ(clicks, 0);
    scene.Tap({400, 200});  // 1 m right of the centre: the button
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(scene.ui->IsPointerOverUI());

    auto* canvas = bar_canvas->GetComponent<engine::ui::Canvas>();
    auto p = canvas->WorldToCanvas({3.5f, 2.25f, 5});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 50, 1e-3f);
    EXPECT_NEAR(p->y, 25, 1e-3f);
    auto screen = canvas->CanvasToScreen({100, 0});
    ASSERT_TRUE(screen);
    EXPECT_NEAR(screen->x, 400, 1e-3f);

    // Its quads are in world units.
    auto lists = scene.ui->BuildDrawLists();
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].mode, engine::ui::CanvasRenderMode::WorldSpace);
    ASSERT_EQ(lists[0].quads.size(), 1u);
    EXPECT_NEAR(lists[0].quads[0].pos[0].x, 3.5f, 1e-4f);
    EXPECT_NEAR(lists[0].quads[0].pos[0].z, 5, 1e-4f);
  }
  hooks = saved;
}

TEST(UIEvents, TheEnginesMouseAndTouchesDriveTheCanvas) {
  engine::Input::Reset();
  UIScene scene;
  // A fresh system reads the engine's input (the scene's own helpers would take the scripted
  // pointer, so this test feeds Input instead).
  Button* button = AddButton(scene, "Button", {100, 100});
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  engine::Input::QueueMouseMove({150, 150});
  engine::Input::QueueMouseButton(0, true);
  scene.Step();
  EXPECT_TRUE(button->isPressed());
  EXPECT_TRUE(scene.ui->IsPointerOverUI());
  engine::Input::QueueMouseButton(0, false);
  scene.Step();
  EXPECT_EQ(clicks, 1);

  // A touch tap elsewhere; then one on the button, lifted in the next frame.
  engine::Input::QueueMouseMove({1500, 900});
  engine::Input::QueueTouch(7, engine::TouchPhase::Began, {160, 140});
  scene.Step();
  EXPECT_TRUE(scene.ui->IsPointerOverUI(1));
  engine::Input::QueueTouch(7, engine::TouchPhase::Ended, {160, 140});
  scene.Step();
  EXPECT_EQ(clicks, 2);
  scene.Step();
  EXPECT_FALSE(scene.ui->IsPointerOverUI());
  engine::Input::Reset();
}

TEST(UIEvents, WorldCollidersUnderTheCameraGetTapsTheInterfaceDoesNotTake) {
  UIScene scene({1920, 1080});
  auto* camera = scene.world.CreateObject("Camera")->AddComponent<engine::Camera>();
  camera->gameObject().SetTag("MainCamera");
  camera->transform().SetLocalPosition({0, 0, -10});
  GameObject* crate = scene.world.CreateObject("Crate");
  crate->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
  Log log;
  Record(crate, log);
  std::optional<glm::vec3> point;
  crate->GetComponent<PointerEventRelay>()->onPointerClick.Add([&](const PointerEventData& e) { point = e.world_point; });

  scene.Tap({960, 540});  // the screen's centre looks straight at the crate
  EXPECT_EQ(log, (Log{"Crate:enter", "Crate:down", "Crate:up", "Crate:click"}));
  ASSERT_TRUE(point);
  EXPECT_NEAR(point->z, -1, 1e-3f);
  scene.Tap({100, 100});  // beside it: nothing
  EXPECT_EQ(log.back(), "Crate:exit");

  // A button over the centre takes the tap; the crate hears nothing more.
  log.clear();
  AddButton(scene, "Cover", {860, 490});
  scene.Tap({960, 540});
  EXPECT_TRUE(log.empty());
}
