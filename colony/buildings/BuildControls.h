#pragma once
// What a placement preview asks of the colony's controls: entering build mode with it and going
// back to select mode, whether the pointer is held and shift is down, the floor point under
// the pointer, and the scroll wheel. The controls implement this; previews find it in the scene
// (none: a preview follows no pointer and stays hidden on mobile).
#include <optional>

#include <glm/glm.hpp>

namespace engine {
class World;
}

namespace Quarrow {

class Buildable;

class BuildControls {
 public:
  virtual ~BuildControls() = default;
  // Build mode with this preview; the selection is cleared.
  virtual void SetBuildMode(Buildable& preview) = 0;
  virtual void SetSelectMode() = 0;
  virtual bool IsMouseHold() const = 0;
  virtual bool IsShiftHold() const = 0;
  // The point of the floor under the pointer; none when it is over no floor.
  virtual std::optional<glm::vec3> GetFloorPosition() const = 0;
  // The scroll wheel's movement this frame (up is positive); a zone preview resizes by it.
  virtual float GetScrollValue() const { return 0; }

  // The first one in the world; none without one.
  static BuildControls* Find(engine::World& world);
};

}  // namespace Quarrow
