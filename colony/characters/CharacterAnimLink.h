#pragma once
// What the character asks of the animation component on its model (a child object). That
// component passes its animation events to the character itself (Character::RunActionTrigger).
#include <string>

namespace Quarrow {

class CharacterAnimLink {
 public:
  virtual ~CharacterAnimLink() = default;
  virtual void PlayAnim(const std::string& anim_id) = 0;
  virtual void Animate(const std::string& anim_id, bool active) = 0;
  virtual void StopAnimate() = 0;
  virtual bool IsCustomAnim() const = 0;
};

}  // namespace Quarrow
