#pragma once
// Producing: the nearest factory that can produce and wants another worker, worked with the
// factory's own first doable action.
#include "colony/content/WorkBasic.h"

namespace Quarrow {

class WorkFactory : public WorkBasic {
 public:
  // The factory has a selected recipe whose requirements are met.
  bool CanDoWork(Colonist* colonist, Interactable* target) override;
  // False without a target; a target without a Workable takes anyone, else as its Workable says.
  bool CanBeAutoAssigned(Interactable* target) override;
  Interactable* FindBestTarget(const glm::vec3& pos) override;
  // An automatic order of the factory's first doable action.
  void StartWork(Colonist* colonist) override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    WorkBasic::Describe(t);
  }
};

}  // namespace Quarrow
