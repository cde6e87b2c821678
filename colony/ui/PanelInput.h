#pragma once
// The right click that closes the building panels (the upgrade menu refreshes on it instead):
// the right mouse button pressed this frame, anywhere on the screen.
namespace Quarrow {

bool IsRightClickThisFrame();

}  // namespace Quarrow
