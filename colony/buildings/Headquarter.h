#pragma once
// The mark of a colony's main building; the colony's work looks for work near it.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class Headquarter : public engine::Component {
 public:
  // Every live headquarters, in creation order.
  static engine::PerWorld<std::vector<Headquarter*>> headquarters;

  // The nearest strictly closer than `range` (the earlier wins a tie); none when there is none.
  static Headquarter* GetNearest(const glm::vec3& pos, float range);
  // The nearest to the origin within 9999.
  static Headquarter* GetMain() { return GetNearest(glm::vec3(0), 9999); }
  static const std::vector<Headquarter*>& GetAll() { return headquarters; }

  void OnCreate() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
  }
};

}  // namespace Quarrow
