#pragma once
// The confirmation before an object is destroyed: a selectable is killed at once, a building
// site is cancelled (refunding what was paid). It hides once its target is gone, so a target
// destroyed meanwhile (a quick destroy) leaves nothing to confirm.
#include "colony/buildings/Construction.h"
#include "colony/ui/DestroyConfirm.h"
#include "colony/ui/UIPanel.h"
#include "colony/world/Selectable.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class DestroyPanel : public UIPanel, public DestroyConfirm {
 public:
  engine::Ref<Selectable> target;     // run time; the only target when set
  engine::Ref<Construction> ctarget;  // run time; the only target when set

  static engine::PerWorld<engine::Ref<DestroyPanel>> instance;
  static DestroyPanel* Get();

  void OnCreate() override;
  void OnUpdate() override;
  void OnRemove() override;

  void ShowDestroy(Selectable& selectable) override;
  void ShowDestroy(Construction& construction);
  void ConfirmDestroy();

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    UIPanel::Describe(t);
    t.Method("ConfirmDestroy", &DestroyPanel::ConfirmDestroy);
  }
};

}  // namespace Quarrow
