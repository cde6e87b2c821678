/*
 * Rebuilds the key and wheel state from the engine's input on every update and switches between
 * select and build mode. An update first leaves build mode if its preview is gone, then reads the
 * keys, then the pointer. Apart from the arrow latch, the key state is overwritten each time, so a
 * reader sees the current frame only. Both mode switches clear the world selection, and do nothing
 * when the mode is already the wanted one.
 */
#include "colony/input/TheControls.h"

#include <cmath>
#include <string>

#include "colony/buildings/Buildable.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(TheControls, "TheControls");

engine::PerWorld<engine::Ref<TheControls>> TheControls::instance;

TheControls* TheControls::Get() {
  if (!instance)
    if (engine::World* world = engine::World::CurrentOrNull()) instance.Reset(world->FindObjectOfType<TheControls>());
  return instance.get();
}

void TheControls::OnCreate() { instance.Reset(this); }

void TheControls::OnRemove() {
  // A component created later has taken over the instance, and removing the older one must not
  // clear it.
  if (instance.get() == this) instance.Reset();
}

void TheControls::OnUpdate() {
  // A preview removed without being confirmed or cancelled would leave the player in build mode
  // with nothing to place and no way to select.
  if (select_mode == SelectMode::Build && !selected_buildable) SetSelectMode();
  // Keys come first because ReadKeys zeroes drag_move, which would wipe a drag stored by the
  // pointer pass.
  ReadKeys();
  ReadPointer();
}

void TheControls::ReadKeys() {
  using engine::Input;
  using engine::KeyCode;
  move = glm::vec2(0.0f);
  rotate_build = 0;
  press_action = press_space = hold_shift = press_accept = press_cancel = press_pause = false;
  press_number = -1;
  ui_move = glm::vec2(0.0f);

  // The camera looks along -z, so screen right is world -x: D adds -x and the Right arrow +x,
  // as the camera is authored to read them.
  glm::vec2 keys(0.0f);
  if (Input::GetKey(KeyCode::D)) keys += glm::vec2(-1, 0);
  if (Input::GetKey(KeyCode::A)) keys += glm::vec2(1, 0);
  if (Input::GetKey(KeyCode::W)) keys += glm::vec2(0, 1);
  if (Input::GetKey(KeyCode::S)) keys += glm::vec2(0, -1);
  glm::vec2 arrows(0.0f);
  if (Input::GetKey(KeyCode::LeftArrow)) arrows += glm::vec2(-1, 0);
  if (Input::GetKey(KeyCode::RightArrow)) arrows += glm::vec2(1, 0);
  if (Input::GetKey(KeyCode::UpArrow)) arrows += glm::vec2(0, 1);
  if (Input::GetKey(KeyCode::DownArrow)) arrows += glm::vec2(0, -1);

  if (Input::GetKey(build_rotate_left_key)) rotate_build -= 1;
  if (Input::GetKey(build_rotate_right_key)) rotate_build += 1;

  press_action = Input::GetKeyDown(action_key);
  press_space = Input::GetKeyDown(KeyCode::Space);
  press_accept = Input::GetKeyDown(menu_accept);
  press_cancel = Input::GetKeyDown(menu_cancel);
  press_pause = Input::GetKeyDown(menu_pause);
  press_ui_select = press_accept;
  press_ui_use = press_action;
  press_ui_cancel = press_cancel;

  const glm::vec2 sum = keys + arrows;
  const float length = glm::length(sum);
  // Shortens diagonals and doubled keys to length 1: W with A sums to (1, 1) and becomes about
  // (0.71, 0.71), A with the Right arrow sums to (2, 0) and becomes (1, 0). Opposite keys cancel
  // to zero, which the threshold keeps out of the division.
  move = length > 0.00001f ? sum / length * std::min(length, 1.0f) : glm::vec2(0.0f);

  hold_shift = IsShiftHold();

  for (int n = 1; n <= 9; ++n)
    if (Input::GetKeyDown(std::to_string(n))) press_number = n;

  const float arrow_length = glm::length(arrows);
  // One step per press: ui_moved blocks further steps until the arrows sum to nothing. Holding
  // Left and then adding Up gives no second step.
  if (!ui_moved && arrow_length > 0.5f) {
    ui_move = arrows;
    ui_moved = true;
  }
  if (arrow_length < 0.5f) ui_moved = false;

  // Handlers run midway through the read: the key fields are already this frame's, while
  // mouse_scroll and drag_move still hold their earlier values.
  if (press_accept) onMenuAccept.Invoke();
  if (press_cancel) onMenuCancel.Invoke();

  mouse_scroll = Input::mouseScrollDelta().y;
  drag_move = glm::vec2(0.0f);
  edge_move = glm::vec2(0.0f);
}

bool TheControls::IsMoving() const { return glm::length(move) > 0.1f; }

bool TheControls::IsUIPressAny() const { return glm::length(ui_move) > 0.5f; }

bool TheControls::IsShiftHold() const {
  return engine::Input::GetKey(engine::KeyCode::LeftShift) || engine::Input::GetKey(engine::KeyCode::RightShift);
}

bool TheControls::IsSelectionBox() const {
  // Both sides must exceed 1, so a long thin drag of 5 by 0.5 is not a box.
  return std::fabs(selection_start.x - selection_end.x) > 1 && std::fabs(selection_start.z - selection_end.z) > 1;
}

void TheControls::SetBuildMode(Buildable& buildable) {
  // A second preview is ignored while one is being placed; the first stays selected.
  if (select_mode == SelectMode::Build) return;
  select_mode = SelectMode::Build;
  selected_buildable.Reset(&buildable);
  selecting = false;
  Selectable::UnselectAll();
}

void TheControls::SetSelectMode() {
  if (select_mode == SelectMode::Select) return;
  select_mode = SelectMode::Select;
  selected_buildable.Reset();
  Selectable::UnselectAll();
}

}  // namespace Quarrow
