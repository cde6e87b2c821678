#pragma once
// The panel that asks before an object is destroyed. A select panel's destroy button finds it in
// the scene, also while hidden (none: the button does nothing).
namespace Quarrow {

class Selectable;

class DestroyConfirm {
 public:
  virtual ~DestroyConfirm() = default;
  // Asks about `target`; the reference is only valid during the call.
  virtual void ShowDestroy(Selectable& target) = 0;
};

}  // namespace Quarrow
