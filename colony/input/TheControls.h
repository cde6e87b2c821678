#pragma once
// The colony's keyboard and mouse, read once a frame into a small state the rest of the colony
// reads: the camera's move vector, the build-rotation keys, the action, menu and number keys,
// the scroll wheel, the pointer over the ground, and the mode (select or build). It also turns
// pointer presses on the world into selection and orders, for the mouse and, through
// TheControlsMobile, for taps:
//
// - A click (primary button pressed and released within 10 pixels) or a tap on the world, never
//   on the interface nor on a world object that takes pointer presses itself (a slot marker),
//   raises onClick with the floor point. In select mode it then either
//   - orders: when a colonist is selected and what lies under the pointer is not a colonist, it
//     raises onRClickSelect (the target and the point) or, on bare ground, onRClickFloor (the
//     point) — the lists selected colonists take their orders from — and leaves the selection
//     as it is;
//   - or selects: unless shift is held the selection is cleared, then what lies under the pointer
//     is selected (onSelect); onClickSelect or onClickFloor follows.
//   What lies under the pointer is the first selectable its ray meets, else the one nearest the
//   floor point under it (GetClickedSelect): seen from the side that floor point is well behind
//   the object the pointer is on.
// - A primary press held and dragged on the world is the selection box (selection start and end
//   on the floor); let go as a box, it selects the colonists standing in it instead of the
//   selection (added to it while shift is held); a box with no colonist changes nothing.
// - Every release of the primary button raises onRelease with the floor point.
// - A right click on the world raises onRClick, then clears the selection; in build mode it
//   cancels the preview instead.
// - A middle press dragged on the world, or a right press dragged past the click distance, pans
//   the view: drag_move is the pointer's move this frame in pixels (the camera follows it), and
//   the right press is then no click.
// - In build mode a click picks nothing and places the preview there (its FinishBuild); the
//   preview follows the pointer while it is held.
//
// Space, 1 to 9 and Escape are only read into the state (IsPressSpace, IsPressNumber,
// IsPressPause): the colony screen decides what they do.
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "colony/buildings/BuildControls.h"
#include "colony/input/SelectMode.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Camera.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class Buildable;
class Selectable;

class TheControls : public engine::Component, public BuildControls {
 public:
  engine::KeyCode action_key = engine::KeyCode::Space;
  engine::KeyCode build_rotate_left_key = engine::KeyCode::Z;
  engine::KeyCode build_rotate_right_key = engine::KeyCode::C;
  float edge_dist = 10;  // pixels; edge scrolling is off in the mobile configuration
  engine::KeyCode menu_accept = engine::KeyCode::Return;
  engine::KeyCode menu_cancel = engine::KeyCode::Backspace;
  engine::KeyCode menu_pause = engine::KeyCode::Escape;
  engine::LayerMask floor_layer = engine::MaskOf(engine::kFloorLayer);

  engine::CallbackList<glm::vec3> onClick, onRClick, onClickFloor, onRClickFloor;
  engine::CallbackList<Selectable*, glm::vec3> onClickSelect, onRClickSelect;
  engine::CallbackList<> onSelect;
  engine::CallbackList<glm::vec3> onRelease;
  engine::CallbackList<> onMenuAccept, onMenuCancel;

  // ---- the state of the current frame
  glm::vec2 move{0.0f};       // keys plus arrows, at most length 1
  glm::vec2 edge_move{0.0f};  // always zero
  glm::vec2 ui_move{0.0f};    // the arrows, only in the frame a press starts
  bool ui_moved = false;
  float rotate_build = 0;  // -1, 0 or 1
  float mouse_scroll = 0;  // wheel, up positive
  glm::vec2 scroll_start{0.0f};
  glm::vec2 drag_move{0.0f};  // pixels the pointer moved this frame while panning (middle or right drag)
  bool mouse_hold_left = false;   // primary button or a finger held, pressed on the world
  bool mouse_hold_right = false;  // secondary button held, pressed on the world
  bool press_action = false;
  bool press_space = false;
  bool hold_shift = false;
  int press_number = -1;  // 1..9 pressed this frame, the highest; -1 none
  bool press_accept = false;
  bool press_cancel = false;
  bool press_pause = false;
  bool press_ui_select = false;  // menu accept
  bool press_ui_use = false;     // the action key
  bool press_ui_cancel = false;  // menu cancel
  SelectMode select_mode = SelectMode::Select;
  engine::Ref<Buildable> selected_buildable;
  bool selecting = false;
  glm::vec3 selection_start{0.0f};
  glm::vec3 selection_end{0.0f};

  // A press that moves no farther than this (pixels) before it is let go is a click.
  static constexpr float kClickDistance = 10;

  static engine::PerWorld<engine::Ref<TheControls>> instance;
  // The instance; when unset, the scene's TheControls, cached. nullptr without one.
  static TheControls* Get();

  // ---- modes
  // Only from select mode: build mode with this preview, the selection cleared.
  void SetBuildMode(Buildable& buildable) override;
  // Only from build mode: select mode, no preview, the selection cleared. Also done at the start
  // of a frame when the preview has gone without either.
  void SetSelectMode() override;
  SelectMode GetSelectMode() const { return select_mode; }

  // ---- keys
  glm::vec2 GetMove() const { return move; }
  bool IsMoving() const;
  glm::vec2 GetUIMove() const { return ui_move; }
  bool IsUIPressAny() const;
  bool IsUIPressLeft() const { return ui_move.x < -0.5f; }
  bool IsUIPressRight() const { return ui_move.x > 0.5f; }
  bool IsUIPressUp() const { return ui_move.y > 0.5f; }
  bool IsUIPressDown() const { return ui_move.y < -0.5f; }
  glm::vec2 GetEdgeMove() const { return edge_move; }
  float GetRotateCam() const { return 0; }
  float GetRotateBuild() const { return rotate_build; }
  float GetMouseScroll() const { return mouse_scroll; }
  glm::vec2 GetMouseDrag() const { return drag_move; }
  bool IsPressAction() const { return press_action; }
  bool IsPressSpace() const { return press_space; }
  bool IsHoldShift() const { return hold_shift; }
  bool IsPressNumber(int nb) const { return press_number == nb; }
  bool IsPressMenuAccept() const { return press_accept; }
  bool IsPressMenuCancel() const { return press_cancel; }
  bool IsPressPause() const { return press_pause; }
  bool IsPressUISelect() const { return press_ui_select; }
  bool IsPressUIUse() const { return press_ui_use; }
  bool IsPressUICancel() const { return press_ui_cancel; }

  // ---- pointer: the first finger while one is down (or lifted this frame), else the mouse
  bool IsMouseHold() const override { return mouse_hold_left; }
  bool IsMouseHoldRight() const { return mouse_hold_right; }
  // Screen pixels, origin bottom left.
  glm::vec2 GetMousePosition() const;
  // The main camera's ray through the pointer; a ray from the origin along +z without a camera.
  engine::Ray GetMouseRay() const;
  // The floor point under the pointer: the hit on floor_layer within 1000 units; else where the
  // ray meets the plane y = 0 ahead; else the origin.
  glm::vec3 GetMouseWorldPos() const;
  bool IsMouseHitFloor() const;
  // The selectable nearest the floor point under the pointer (within its selection size and
  // accepting selection); else the first selectable along the pointer's ray; else none.
  Selectable* GetClickedSelect() const;
  // The pointer is over an interface element that takes it.
  bool IsMouseOverUI() const;
  bool IsShiftHold() const override;
  std::optional<glm::vec3> GetFloorPosition() const override;
  float GetScrollValue() const override { return mouse_scroll; }

  // ---- selection box
  bool IsSelecting() const { return selecting; }
  glm::vec3 GetSelectionStart() const { return selection_start; }
  glm::vec3 GetSelectionEnd() const { return selection_end; }
  // Start and end differ by more than 1 in x and in z.
  bool IsSelectionBox() const;

  // ---- the same at any screen point (a tap's), for TheControlsMobile
  engine::Ray GetScreenRay(const glm::vec2& screen) const;
  glm::vec3 GetWorldPosAt(const glm::vec2& screen, bool* hit_floor = nullptr) const;
  Selectable* GetClickedSelectAt(const glm::vec2& screen) const;
  bool IsOverUIAt(const glm::vec2& screen) const;
  // A click or tap at a screen point on the world (see the top of this file); `target` is what
  // it landed on when the caller has already found it. Ignored over the interface and on an
  // object with a pointer click or down handler, which the canvas gives the press to.
  void ClickWorld(const glm::vec2& screen, Selectable* target);
  void RightClickWorld(const glm::vec2& screen);

  // Clears the selection unless shift is held, selects the clicked object unless the selection
  // is a box, then raises onSelect.
  void SelectObjects();

  int ExecutionOrder() const override { return -900; }  // before everything that reads it
  void OnCreate() override;
  void OnUpdate() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("action_key", &TheControls::action_key);
    t.Field("build_rotate_left_key", &TheControls::build_rotate_left_key);
    t.Field("build_rotate_right_key", &TheControls::build_rotate_right_key);
    t.Field("edge_dist", &TheControls::edge_dist);
    t.Field("menu_accept", &TheControls::menu_accept);
    t.Field("menu_cancel", &TheControls::menu_cancel);
    t.Field("menu_pause", &TheControls::menu_pause);
    t.Field("floor_layer", &TheControls::floor_layer);
    t.Field("onClick", &TheControls::onClick);
    t.Field("onRClick", &TheControls::onRClick);
    t.Field("onClickFloor", &TheControls::onClickFloor);
    t.Field("onRClickFloor", &TheControls::onRClickFloor);
    t.Field("onClickSelect", &TheControls::onClickSelect);
    t.Field("onRClickSelect", &TheControls::onRClickSelect);
    t.Field("onSelect", &TheControls::onSelect);
    t.Field("onRelease", &TheControls::onRelease);
    t.Field("onMenuAccept", &TheControls::onMenuAccept);
    t.Field("onMenuCancel", &TheControls::onMenuCancel);
    t.Method("SetSelectMode", &TheControls::SetSelectMode);
  }

 private:
  void ReadKeys();
  void ReadPointer();
  void FollowPointerWithPreview();
  // A click in build mode: the preview is placed where it stands, under the click.
  void PlacePreview(const glm::vec2& screen);
  // The selection is about to take an order rather than change.
  bool IsOrderClick(const Selectable* target) const;

  bool mouse_down_ = false;        // the primary button went down on the world and is held
  glm::vec2 press_screen_{0.0f};  // where it went down
  bool press_moved_ = false;      // it has left the click distance since
  bool finger_on_world_ = false;  // the first finger went down on the world
  glm::vec2 right_press_screen_{0.0f};
  bool right_dragging_ = false;   // the right press has left the click distance: it pans
  bool middle_dragging_ = false;  // the middle button went down on the world and is held: it pans
  glm::vec2 last_mouse_{0.0f};    // the pointer last frame, for drag_move
  std::optional<glm::vec2> finger_;  // the first touch this frame
};

}  // namespace Quarrow
