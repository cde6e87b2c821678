#pragma once
// Where a family member goes back to: its own place in the bunker, on its first frame and when it
// returns from an expedition. Bunker is one; a member's `bunkerReference` names it in the scene,
// so the member knows nothing of the bunker's shelves.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class MemberPlaces : public engine::Component {
 public:
  // The member into the empty place of its name; false when there is none or it is taken.
  virtual bool AddCharacterToSpecificSlot(engine::GameObject* member) = 0;
};
