#pragma once
// A component that kills its object its own way (a damageable object dies through its hit points:
// listeners, loot, then removal). `Selectable::Kill` gives it the first word.
namespace Quarrow {

class Killable {
 public:
  virtual ~Killable() = default;
  // True when it took the kill over; false leaves the plain removal to the caller.
  virtual bool KillObject() = 0;
};

}  // namespace Quarrow
