/*
 * Reads the press of mouse button 1 from the engine's input.
 */
#include "colony/ui/PanelInput.h"

#include "engine/input/Input.h"

namespace Quarrow {

namespace {

constexpr int kRightButton = 1;

}  // namespace

bool IsRightClickThisFrame() { return engine::Input::GetMouseButtonDown(kRightButton); }

}  // namespace Quarrow
