#pragma once
// What the colony's controller asks of the screen when it changes scene: the black screen fades
// in. The panel that does it implements this; TheGame finds it in the scene (none: no fade).
namespace Quarrow {

class ScreenFader {
 public:
  virtual ~ScreenFader() = default;
  // Fades to black (not at once).
  virtual void FadeToBlack() = 0;
};

}  // namespace Quarrow
