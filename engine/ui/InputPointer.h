#pragma once
// The canvas's view of the engine's input: the mouse (unless it stands in for a touch) and
// every touch, as one PointerState a frame.
#include "engine/ui/PointerState.h"

namespace engine::ui {

PointerState PointerStateFromInput();

}  // namespace engine::ui
