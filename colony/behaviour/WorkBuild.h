#pragma once
// Building: the nearest construction site nobody works on that can be paid, built with `action_build`.
#include <memory>

#include "colony/behaviour/ActionBuild.h"
#include "colony/content/WorkBasic.h"

namespace Quarrow {

class WorkBuild : public WorkBasic {
 public:
  std::shared_ptr<ActionBuild> action_build;  // ordered on the construction

  // The site is under construction and the build action can be done there.
  bool CanDoWork(Colonist* colonist, Interactable* target) override;
  // The nearest site under construction within `range` that nobody works on and that is paid or
  // payable now.
  Interactable* FindBestTarget(const glm::vec3& pos) override;
  // An automatic build order on the work target.
  void StartWork(Colonist* colonist) override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    WorkBasic::Describe(t);
    t.Field("action_build", &WorkBuild::action_build);
  }
};

}  // namespace Quarrow
