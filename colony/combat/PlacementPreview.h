#pragma once
// An object the player is still placing (a building's or a zone's preview) is not in the world
// yet, so nothing may attack it. The placement component implements this; Destructible asks it.
namespace Quarrow {

class PlacementPreview {
 public:
  virtual ~PlacementPreview() = default;
  virtual bool IsInPlacementMode() const = 0;
};

}  // namespace Quarrow
