#pragma once
// What a tapped family member asks of the detail panel on the object named "UI_Manager": its
// number among the panel's members, and to open the panel on it. CharacterDetailsPanel is one;
// the member finds it with GetComponent, so it knows nothing of how the details are drawn.
class Character;

class MemberDetails {
 public:
  virtual ~MemberDetails() = default;
  // The member's number; -1 when it is not one of the panel's.
  virtual int IndexOf(const Character& member) const = 0;
  virtual void OpenPanel(int index) = 0;
};
