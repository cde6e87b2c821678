/*
 * Captures an object's line of parents as pointers and later checks it link by link.
 */
#include "engine/physics/PhysicsSlots.h"

#include "engine/core/GameObject.h"

namespace engine {

void ParentChain::Capture(const GameObject& object) {
  count_ = 0;
  far_.clear();
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (count_ < kNear) near_[count_] = o;
    else far_.push_back(o);
    ++count_;
  }
}

bool ParentChain::Matches(const GameObject& object) const {
  const GameObject* o = &object;
  for (size_t i = 0; i < count_; ++i) {
    if (o != (i < kNear ? near_[i] : far_[i - kNear])) return false;
    o = o->parent();
  }
  // The walk must also end here, or the old root has gained a parent.
  return o == nullptr;
}

}  // namespace engine
