#pragma once
// What a panel answers to open from one of the main bar's buttons. The panel (a UIPanel) implements
// this; the main bar finds it in the scene, also while hidden (none: the button does nothing).
namespace Quarrow {

enum class MainBarButton { Build, Work, Resource, Tech };

class MainBarPanel {
 public:
  virtual ~MainBarPanel() = default;
  virtual MainBarButton OpenedBy() const = 0;
};

}  // namespace Quarrow
