#include "engine/physics/PhysicsSlots.h"

#include "engine/core/GameObject.h"

namespace engine {

void PoseStamp::Capture(const GameObject& object) {
  count_ = 0;
  far_.clear();
  for (const GameObject* o = &object; o; o = o->parent()) {
    const Transform& t = o->transform();
    const Link link{o, t.localPosition(), t.localRotation(), t.localScale()};
    if (count_ < kNear) near_[count_] = link;
    else far_.push_back(link);
    ++count_;
  }
}

bool PoseStamp::Matches(const GameObject& object) const {
  const GameObject* o = &object;
  for (size_t i = 0; i < count_; ++i) {
    const Link& l = i < kNear ? near_[i] : far_[i - kNear];
    if (o != l.object) return false;
    const Transform& t = o->transform();
    if (t.localPosition() != l.position || t.localRotation() != l.rotation || t.localScale() != l.scale) return false;
    o = o->parent();
  }
  return o == nullptr;
}

}  // namespace engine
